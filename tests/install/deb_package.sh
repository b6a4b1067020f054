#!/usr/bin/env bash
# deb_package.sh WORK_DIR: builds the Debian source and binary packages the
# Debian way, from the upstream tarball of this source and debian/, in
# WORK_DIR, and checks them: exactly the listed files under /usr, a debug
# symbols package, the dependencies of the libraries the programs link, no
# lintian tag (pedantic and informational ones included) on the source or
# the binaries, every hardening feature in each program; and, as root, that
# it installs with dpkg -i, its programs play from /usr/games (the
# package's own autopkgtest), and that dpkg -P leaves none of its files
# behind. dpkg changes the system: a lock keeps parallel runs on one
# machine apart, and the package is removed however the test ends.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
work=$1
rm -rf "$work/root" "$work/src" "$work/appstream"
mkdir -p "$work/src"

# The AppStream files name screenshots only when told where they will be
# published, and stay valid when they do. They are made by the configure
# step alone.
cmake -S "$source_dir" -B "$work/appstream" -DBUILD_TESTING=OFF -DPCGAMES_DOS=OFF \
    -DPCGAMES_SCREENSHOT_URL=https://example.org/pcgames >/dev/null
for program in "${programs[@]}"; do
    metainfo=$work/appstream/packaging/io.github.pcgames.$program.metainfo.xml
    grep -q "<image>https://example.org/pcgames/$program.png</image>" "$metainfo" ||
        fail "$metainfo names no screenshot"
    output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "$metainfo: $output"
done

# The source package: the upstream tarball, unpacked, with debian/ added.
tarball=$("$source_dir/tools/orig-tarball" "$work/src")
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${version%-*}
tar -xJf "$tarball" -C "$work/src"
tree=$work/src/pcgames-$upstream
cp -a "$source_dir/debian" "$tree/"
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=${PCGAMES_JOBS:-4}" dpkg-buildpackage -us -uc) \
    >"$work/dpkg-buildpackage.log" 2>&1 ||
    fail "dpkg-buildpackage failed: $(tail -40 "$work/dpkg-buildpackage.log")"
arch=$(dpkg --print-architecture)
deb=$work/src/pcgames_${version}_$arch.deb
dbgsym=$work/src/pcgames-dbgsym_${version}_$arch.deb
for file in "$work/src/pcgames_$version.dsc" "$work/src/pcgames_$version.debian.tar.xz" "$deb" "$dbgsym"; do
    [ -f "$file" ] || fail "dpkg-buildpackage made no $(basename "$file")"
done
grep -q '<screenshot' "$tree"/obj-*/packaging/io.github.pcgames.kelda.metainfo.xml &&
    fail "a screenshot without an address"
for program in "${programs[@]}"; do
    [ "$(png_size "$(echo "$tree"/obj-*/screenshots/"$program".png)")" = 1280x960 ] ||
        fail "screenshot $program.png is not 1280 x 960"
done

# The package's files, under /usr; its debug symbols, one file a program.
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./||' >"$work/contents"
grep -v '^usr/' "$work/contents" && fail "files outside /usr"
sed 's|^usr/||' "$work/contents" >"$work/listing"
check_file_list deb "$work/listing"
debug_files=$(dpkg-deb -c "$dbgsym" | grep -c '/usr/lib/debug/\.build-id/.*\.debug$' || true)
[ "$debug_files" -eq ${#programs[@]} ] || fail "the debug symbols package holds $debug_files files"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng16 libc6 libstdc++6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

lintian_output=$(lintian --pedantic --display-info "$work/src/pcgames_${version}_$arch.changes" 2>&1 |
    grep -v 'running with root privileges' || true)
[ -z "$lintian_output" ] || fail "lintian:"$'\n'"$lintian_output"

# Every hardening feature but control flow protection, which the C start
# files of Debian 12's libc do not carry, so that no program there has it.
dpkg-deb -x "$deb" "$work/root"
for program in "${programs[@]}"; do
    output=$(hardening-check --nocfprotection "$work/root/usr/games/$program" 2>&1) ||
        fail "hardening-check $program:"$'\n'"$output"
done

if [ "$(id -u)" -ne 0 ]; then
    echo "packages built and checked; installing them needs root, so dpkg -i and -P are skipped"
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
    echo "pcgames is installed on this machine already; dpkg -i and -P are skipped to leave it alone"
    exit 0
fi
trap 'dpkg -P pcgames >/dev/null 2>&1 || true; rm -f "$mark"' EXIT
touch "$mark"
dpkg -i "$deb" >/dev/null
installed || fail "dpkg -i did not install pcgames"
(cd "$source_dir" && TEST_TMPDIR=$work debian/tests/play-headless >/dev/null) || fail "debian/tests/play-headless failed"
for program in "${programs[@]}"; do
    [ "$(/usr/games/$program --version)" = "$program $upstream" ] ||
        fail "/usr/games/$program --version says '$(/usr/games/$program --version)', the package is $upstream"
done
# The documents and manual pages as the package holds them: a system may
# be set to leave such files out when it installs packages.
check_desktop_files "$work/root/usr/share"
check_manual_options /usr/games "$work/root/usr/share"
dpkg -P pcgames >/dev/null
left=$(sed 's|^|/|' "$work/contents" | while read -r file; do [ -e "$file" ] && echo "$file"; done || true)
[ -z "$left" ] || fail "dpkg -P left files behind: $left"
for folder in /usr/share/games/pcgames /usr/share/doc/pcgames; do
    [ ! -e "$folder" ] || fail "dpkg -P left $folder behind"
done
echo "packages $(basename "$deb") and $(basename "$work/src/pcgames_$version.dsc"): ok"
