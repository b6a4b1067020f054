#!/usr/bin/env bash
# deb_package.sh WORK_DIR: builds a release tree of the sources in WORK_DIR,
# makes the Debian package with cpack and checks it: exactly the listed
# files under /usr, no lintian error, and, as root, that it installs with
# dpkg -i, its programs run from /usr/games and dpkg -r leaves none of its
# files behind. dpkg changes the system: a lock keeps parallel runs on one
# machine apart, and the package is removed however the test ends.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
work=$1
build=$work/release
rm -rf "$work/root"

# First with an address for the screenshots: the AppStream files then name
# them, and must still be valid. The package itself is made without one.
id=io.github.pcgames.kelda
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPCGAMES_WERROR=ON \
    -DPCGAMES_SCREENSHOT_URL=https://example.org/pcgames >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
for program in "${programs[@]}"; do
    metainfo=$build/packaging/io.github.pcgames.$program.metainfo.xml
    grep -q "<image>https://example.org/pcgames/$program.png</image>" "$metainfo" ||
        fail "$metainfo names no screenshot"
    output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "$metainfo: $output"
    [ "$(png_size "$build/screenshots/$program.png")" = 1280x960 ] ||
        fail "screenshot $program.png: $(png_size "$build/screenshots/$program.png")"
done
cmake -S "$source_dir" -B "$build" -DPCGAMES_SCREENSHOT_URL= >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
grep -q '<screenshot' "$build/packaging/$id.metainfo.xml" && fail "a screenshot without an address"
rm -f "$build"/pcgames_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$build"/pcgames_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}

# The package's files, under /usr.
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./||' >"$work/contents"
grep -v '^usr/' "$work/contents" && fail "files outside /usr"
sed 's|^usr/||' "$work/contents" >"$work/listing"
check_file_list games "$work/listing"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng16 libc6 libstdc++6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

lintian_output=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -q '^E:' <<<"$lintian_output"; then
    fail "lintian errors:"$'\n'"$lintian_output"
fi
[ -z "$lintian_output" ] || echo "lintian: $lintian_output"

if [ "$(id -u)" -ne 0 ]; then
    echo "package built and checked; installing it needs root, so dpkg -i and -r are skipped"
    exit 0
fi
exec 9>/tmp/pcgames-dpkg-test.lock
flock 9
# A mark that this test installed the package, so that a run killed before
# it could remove it has its leftover removed by the next run, while a
# pcgames that someone else installed is left alone.
mark=/tmp/pcgames-dpkg-test.installed
installed() { dpkg-query -W -f='${Status}' pcgames 2>/dev/null | grep -q ' installed$'; }
if [ -e "$mark" ]; then
    dpkg -P pcgames >/dev/null 2>&1 || true
    rm -f "$mark"
fi
if installed; then
    echo "pcgames is installed on this machine already; dpkg -i and -r are skipped to leave it alone"
    exit 0
fi
trap 'dpkg -P pcgames >/dev/null 2>&1 || true; rm -f "$mark"' EXIT
touch "$mark"
dpkg -i "$deb" >/dev/null
installed || fail "dpkg -i did not install pcgames"
check_programs /usr/games
version=$(dpkg-deb -f "$deb" Version)
for program in "${programs[@]}"; do
    [ "$(/usr/games/$program --version)" = "$program $version" ] ||
        fail "/usr/games/$program --version says '$(/usr/games/$program --version)', the package is $version"
done
# The documents and manual pages as the package holds them: a system may
# be set to leave such files out when it installs packages.
dpkg-deb -x "$deb" "$work/root"
check_desktop_files "$work/root/usr/share"
check_manual_options /usr/games "$work/root/usr/share"
dpkg -r pcgames >/dev/null
left=$(sed 's|^|/|' "$work/contents" | while read -r file; do [ -e "$file" ] && echo "$file"; done || true)
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
for folder in /usr/share/pcgames /usr/share/doc/pcgames; do
    [ ! -e "$folder" ] || fail "dpkg -r left $folder behind"
done
echo "package $(basename "$deb"): ok"
