#!/usr/bin/env bash
# install_tree.sh BUILD_DIR: installs the build with DESTDIR into a scratch
# folder under a prefix of its own and checks what it installed: exactly the
# listed files, programs that run from there with their sprite files, valid
# desktop entries, AppStream files, icons and manual pages; then that the
# target uninstall removes all of it, and nothing when the manifest it reads
# names a file elsewhere.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
build=$1
work=$(mktemp -d -p "${TEST_TMPDIR:-${TMPDIR:-/tmp}}")
trap 'rm -rf "$work"' EXIT
stage=$work/stage
prefix=/opt/pcgames-test

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix
(cd "$root" && find . -type f -o -type l | sed 's|^\./||') >"$work/listing"
# Nothing may land outside the prefix.
outside=$(cd "$stage" && find . -mindepth 1 -path "./${prefix#/}" -prune -o -type f -print)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
check_file_list tree "$work/listing"
check_programs "$root/games"
check_desktop_files "$root/share"
check_manual_options "$root/games" "$root/share"

# A manifest that names a file outside the install's folder: nothing goes.
mkdir "$work/other_build"
cp "$build/install_manifest.txt" "$build/install_root.txt" "$work/other_build/"
printf '\n%s\n' /usr/bin/elsewhere >>"$work/other_build/install_manifest.txt"  # the manifest ends without a newline
mkdir -p "$stage/usr/bin" && touch "$stage/usr/bin/elsewhere"
if cmake -DBUILD_DIR="$work/other_build" -P "$source_dir/packaging/uninstall.cmake" >"$work/refused.log" 2>&1; then
    fail "uninstall went ahead with a file outside $prefix in the manifest"
fi
# (CMake wraps the message's lines.)
tr -s ' \n' ' ' <"$work/refused.log" | grep -q "/usr/bin/elsewhere, outside $prefix where the last install went" ||
    fail "uninstall did not say why: $(cat "$work/refused.log")"
[ -e "$stage/usr/bin/elsewhere" ] && [ -e "$root/games/kelda" ] || fail "a refused uninstall removed files"
rm -r "$stage/usr"

cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    fail "uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$stage" && find . -type f -o -type l)
[ -z "$left" ] || fail "uninstall left files behind: $left"
for folder in share/games/pcgames share/doc/pcgames; do
    [ ! -e "$root/$folder" ] || fail "uninstall left $root/$folder behind"
done
echo "installed tree under $prefix: ok, and uninstalled"
