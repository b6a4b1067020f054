#!/usr/bin/env bash
# Builds the DOS project with a program too large for its segment and
# passes when that build fails for that reason.
#   expect_too_large.sh SOURCE_ROOT
set -uo pipefail
root=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
if ! cmake -S "$root/platform/dos" -B "$build" -DDOS_SIZE_TEST=ON >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    exit 1
fi
if cmake --build "$build" --target oversized.elf >"$build/build.log" 2>&1; then
    echo "OVERSIZED.COM was built although it does not fit in 64 KB" >&2
    exit 1
fi
if ! grep -q "do not fit in 64 KB" "$build/build.log"; then
    echo "the build failed, but not for the size:" >&2
    cat "$build/build.log" >&2
    exit 1
fi
echo "the build refused the program that does not fit"
