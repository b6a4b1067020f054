# Checks shared by the install and package tests; sourced by them.
# Each prints what is wrong and returns non-zero.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
mapfile -t programs < <(awk '$1 == "game" { print $2 }' "$source_dir/games.txt")
[ ${#programs[@]} -gt 0 ] || { echo "FAIL: no games read from $source_dir/games.txt" >&2; exit 1; }
icon_sizes=(16 32 48 64 128 256)

fail() {
    echo "FAIL: $*" >&2
    return 1
}

# PCGAMES_DOS=OFF: a build without the DOS programs, which installs none.
with_dos=${PCGAMES_DOS:-ON}

# expected_files tree|deb: the list of files an install puts under its
# prefix, or the Debian package under /usr, sorted.
expected_files() {
    local dos_files='^$' doc=share/doc/pcgames
    [ "$with_dos" = ON ] || dos_files='^share/games/pcgames/dos/'
    {
        grep -v -e '^#' -e '^$' "$here/installed_files.txt" | grep -v -e "$dos_files"
        [ "$1" = tree ] || printf '%s\n' "$doc/copyright" "$doc/changelog.Debian.gz" share/lintian/overrides/pcgames
    } | { if [ "$1" = tree ]; then cat; else grep -v -x "$doc/LICENSE"; fi; } | LC_ALL=C sort
}

# check_file_list tree|deb LISTING: LISTING (one path a line, relative to
# the prefix) is exactly the expected list.
check_file_list() {
    local difference
    difference=$(diff <(expected_files "$1") <(LC_ALL=C sort "$2")) ||
        fail "installed files differ from the list (< missing, > not listed):"$'\n'"$difference"
}

# check_programs BINDIR: each program, started by name through PATH from an
# empty folder elsewhere, finds its sprite file and plays a key script to
# its first game screen.
check_programs() {
    local bindir=$1 work program expected
    work=$(mktemp -d -p "${TEST_TMPDIR:-${TMPDIR:-/tmp}}")
    for program in "${programs[@]}"; do
        case $program in
            skarn) expected="Score:" ;;
            *) expected="Cursor:" ;;
        esac
        mkdir "$work/$program"
        (cd "$work/$program" && PATH="$bindir:$PATH" "$program" \
            --script "$source_dir/packaging/screenshots/$program.keys" >console.txt 2>&1) ||
            { fail "$bindir/$program ended with status $?: $(cat "$work/$program/console.txt")"; rm -rf "$work"; return 1; }
        if ! grep -q "$expected" "$work/$program/$program.txt" 2>/dev/null; then
            fail "$bindir/$program did not reach a game screen: $(cat "$work/$program/console.txt")"
            rm -rf "$work"
            return 1
        fi
    done
    rm -rf "$work"
}

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    [ "$(head -c 8 "$1" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || { echo "not a PNG"; return; }
    echo "$(((bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3]))x$(((bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7]))"
}

# check_desktop_files SHARE: the desktop entries and AppStream files
# validate, every icon has its size, the manual pages render without a
# warning.
check_desktop_files() {
    local share=$1 program id size icon output status=0
    for program in "${programs[@]}"; do
        id=io.github.pcgames.$program
        output=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) && [ -z "$output" ] ||
            { fail "desktop-file-validate $id.desktop: $output"; status=1; }
        output=$(appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" 2>&1) ||
            { fail "appstreamcli validate $id.metainfo.xml: $output"; status=1; }
        for size in "${icon_sizes[@]}"; do
            icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
            [ "$(png_size "$icon")" = "${size}x${size}" ] ||
                { fail "$icon: $(png_size "$icon"), not ${size}x${size}"; status=1; }
        done
        output=$(MANWIDTH=80 man --warnings -l "$share/man/man6/$program.6.gz" 2>&1 >/dev/null)
        [ -z "$output" ] || { fail "man $program.6: $output"; status=1; }
        MANWIDTH=80 man -l "$share/man/man6/$program.6.gz" 2>/dev/null | grep -q -- '--max-ticks' ||
            { fail "man $program.6 does not render"; status=1; }
    done
    return $status
}

# check_manual_options BINDIR SHARE: every option that a program's --help
# names is described in its manual page.
check_manual_options() {
    local bindir=$1 share=$2 program option manual status=0
    for program in "${programs[@]}"; do
        manual=$(MANWIDTH=200 man -l "$share/man/man6/$program.6.gz" 2>/dev/null)
        for option in $("$bindir/$program" --help | grep -o -E -- '--[a-z][a-z-]*' | sort -u); do
            grep -q -E -- "^ *(-[a-z], )?$option( |$)" <<<"$manual" ||
                { fail "man $program.6 does not describe $option"; status=1; }
        done
    done
    return $status
}
