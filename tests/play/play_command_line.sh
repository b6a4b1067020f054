#!/usr/bin/env bash
# ./play's answers that need no build: its help, a game it does not know,
# and --dos with an option DOSBox has no use for or without a display; and,
# with the build left out, that the game runs in the caller's folder.
#   play_command_line.sh PATH/TO/play PATH/TO/kelda
set -uo pipefail
play=$1 kelda=$2
out=$(mktemp) err=$(mktemp) scratch=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$scratch"' EXIT
failures=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGS...: a pattern of ""
# stands for an empty stream.
expect() {
    local status=$1 out_pattern=$2 err_pattern=$3
    shift 4
    local got=0
    "$play" "$@" >"$out" 2>"$err" </dev/null || got=$?
    local fault=""
    [ "$got" -eq "$status" ] || fault="status $got, expected $status"
    if [ -z "$out_pattern" ]; then [ ! -s "$out" ] || fault+=" stdout not empty"
    elif ! grep -q -- "$out_pattern" "$out"; then fault+=" stdout lacks '$out_pattern'"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$err" ] || fault+=" stderr not empty"
    elif ! grep -q -- "$err_pattern" "$err"; then fault+=" stderr lacks '$err_pattern'"; fi
    if [ -n "$fault" ]; then
        echo "play $*: $fault" >&2
        sed 's/^/  stdout: /' "$out" >&2
        sed 's/^/  stderr: /' "$err" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "^Usage: ./play" "" -- --help
expect 0 "^Usage: ./play" "" -- -h
expect 2 "" "no game called 'chess'" -- chess
expect 2 "" "^Usage: ./play" -- chess --help
expect 2 "" "'--scale' does not go with --dos" -- lorim --dos --scale 2
DISPLAY="" WAYLAND_DISPLAY="" expect 1 "" "DOSBox needs a display" -- skarn --dos

# A copy of ./play in a repository of its own whose build has been done: the
# built kelda is the one given, and installing and building (cmake) do
# nothing. Started from another folder with relative names, kelda reads its
# script and writes its snapshot there, not in the repository.
repo=$scratch/repo caller=$scratch/caller
mkdir -p "$repo/tools" "$repo/build/release/bin" "$scratch/stubs" "$caller"
cp "$play" "$repo/play"
cp "$(dirname "$play")/games.txt" "$repo/games.txt"
printf '#!/bin/sh\nexit 0\n' >"$repo/tools/install-deps"
cp "$repo/tools/install-deps" "$scratch/stubs/cmake"
chmod +x "$repo/tools/install-deps" "$scratch/stubs/cmake"
ln -s "$kelda" "$repo/build/release/bin/kelda"
printf 'snap notice\n' >"$caller/notice.keys"
cd "$caller"
PATH=$scratch/stubs:$PATH play=$repo/play expect 0 "Do you want CGA" "" -- kelda --script notice.keys --snap-dir snaps
if [ ! -f "$caller/snaps/notice.png" ] || [ -e "$repo/snaps" ] || [ -e "$repo/notice.keys" ]; then
    echo "play kelda --script notice.keys --snap-dir snaps, run from $caller: the snapshot is not in" \
        "$caller/snaps" >&2
    find "$scratch" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
