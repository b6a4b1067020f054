#!/usr/bin/env bash
# games.cmake on small registries of its own: what it reads from a good one
# (a value with a [ or a ; in it included), and the line or the file it
# names when a registry or a game's files are wrong.
#   registry_test.sh PATH/TO/games.cmake
set -uo pipefail
reader=$1
work=$(mktemp -d -p "${TEST_TMPDIR:-${TMPDIR:-/tmp}}")
trap 'rm -rf "$work"' EXIT
failures=0

# entry NAME FOLDER: every field a game needs.
entry() {
    printf '%s\n' "game $1" "folder $2" "sources game.cpp play.cpp" "play-help the $1 game" "name ${1^}" \
        "generic-name Game" "summary $1 in brief" "categories Game;BoardGame;" "keywords $1;" \
        "description One paragraph." "description [Another] one." "page-title $1 - a game" \
        "page-about $1 is [a game" "page-title-key space play" "page-play-centre enter place" \
        "page-play-key F2 for me"
}

# run CASE: reads $work/CASE/games.txt with a copy of the reader, checks
# that NAME has its data/NAME.txt, and prints what was read.
run() {
    local folder=$work/$1
    cp "$reader" "$folder/games.cmake"
    cat >"$folder/print.cmake" <<'EOF'
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/games.cmake)
pcgames_require_role_files(data/NAME.txt FOLDER/game.h)
message("games: ${PCGAMES_GAMES}; folders: ${PCGAMES_GAME_FOLDERS}")
foreach(game IN LISTS PCGAMES_GAMES)
    list(LENGTH ${game}_DESCRIPTION paragraphs)
    message("${game}: ${${game}_CATEGORIES} | ${${game}_PAGE_ABOUT} | ${paragraphs} paragraphs | ${${game}_PAGE_PLAY_KEY}")
    set(folder ${${game}_FOLDER})
    string(REPLACE "${CMAKE_CURRENT_LIST_DIR}/" "" sources "${${folder}_sources}")
    message("${game} sources: ${sources}")
endforeach()
EOF
    cmake -P "$folder/print.cmake" 2>&1 | tr -s ' \n' ' '
}

# expect CASE TEXT: the run of CASE says TEXT (CMake's line breaks aside).
expect() {
    local got
    got=$(run "$1")
    if [[ "$got" != *"$2"* ]]; then
        echo "$1: expected '$2' in: $got" >&2
        failures=$((failures + 1))
    fi
}

# make_case CASE LINES...: a registry of LINES, with every role file of
# the games one and two.
make_case() {
    local folder=$work/$1
    shift
    mkdir -p "$folder/data" "$folder/first" "$folder/second"
    touch "$folder/data/one.txt" "$folder/data/two.txt" "$folder/first/game.h" "$folder/second/game.h"
    printf '%s\n' "$@" >"$folder/games.txt"
}

make_case good "# a comment" "" "$(entry one first)" "" "$(entry two second)" "content-rating violence-cartoon mild"
expect good "games: one;two; folders: first;second"
expect good "one: Game;BoardGame; | one is [a game | 2 paragraphs | F2 for me"
expect good "two sources: second/game.cpp;second/play.cpp"

make_case lacks_sprite_source "$(entry one first)" "$(entry two second)"
rm "$work/lacks_sprite_source/data/two.txt"
expect lacks_sprite_source "The game two lacks its data/two.txt"
make_case lacks_folder_file "$(entry one first)" "$(entry two second)"
rm "$work/lacks_folder_file/second/game.h"
expect lacks_folder_file "The game two lacks its second/game.h"

make_case unknown_field "$(entry one first)" "colour blue"
expect unknown_field "games.txt:17: no field is called 'colour'"
make_case no_value "$(entry one first)" "summary"
expect no_value "games.txt:17: not a field and its value: 'summary'"
make_case field_first "folder first" "$(entry one first)"
expect field_first "games.txt:1: a field before the first game line"
make_case twice "$(entry one first)" "summary again"
expect twice "games.txt:17: one has a second 'summary'"
make_case same_name "$(entry one first)" "$(entry one second)"
expect same_name "games.txt:17: 'one' is not a new game's name"
make_case lacks_field "$(entry one first | grep -v '^summary ')"
expect lacks_field "one has no 'summary'"
make_case empty "# no games"
expect empty "names no game"

exit $((failures > 0))
