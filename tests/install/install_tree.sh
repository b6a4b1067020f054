#!/usr/bin/env bash
# install_tree.sh BUILD_DIR: installs the build with DESTDIR into a scratch
# folder under a prefix of its own and checks what it installed: exactly the
# listed files, programs that run from there with their sprite files, valid
# desktop entries, AppStream files, icons and manual pages.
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
check_file_list bin "$work/listing"
check_programs "$root/bin"
check_desktop_files "$root/share"
check_manual_options "$root/bin" "$root/share"
echo "installed tree under $prefix: ok"
