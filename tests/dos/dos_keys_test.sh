#!/usr/bin/env bash
# dos_keys on a small script, with and without --screens: the bytes of the
# redirected input each time.
#   dos_keys_test.sh DOS_KEYS
set -euo pipefail
dos_keys=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/walk.keys" <<'KEYS'
type ab
key F1
snap first
wait 300
code 255 13
end
type z
KEYS
# expect NAME OPTIONS... -- BYTES (printf octal escapes)
check() {
    local name=$1 expected=$2
    shift 2
    "$dos_keys" "$@" "$work/walk.keys" "$work/$name.in" e
    printf "$expected" >"$work/$name.expected"
    if ! cmp "$work/$name.in" "$work/$name.expected"; then
        echo "$name: got $(od -An -tx1 "$work/$name.in"), expected $(od -An -tx1 "$work/$name.expected")" >&2
        exit 1
    fi
}
# Keys only; snap, wait and end mean nothing to a plain redirected input.
check plain 'eab\000\073\377\015z'
# For the screen test build: FF 01 a snap, FF 02 and the ticks a wait
# (300 = 2C 01), FF FF the code FF; the walk stops at the end.
check screens 'eab\000\073\377\001\377\002\054\001\377\377\015' --screens
echo "dos_keys writes both inputs"
