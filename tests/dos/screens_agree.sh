#!/usr/bin/env bash
# Runs the screen test build of a program in DOSBox on a walk and the native
# program headless on the same walk, and passes when every snapshot of the
# walk shows the same video memory in both: text, CGA memory or the four EGA
# planes, byte for byte. A difference names the snapshot and its first
# differing byte.
#   screens_agree.sh PROGRAMS.COM SPRITEFILE KEYFILE NATIVE WALK ANSWER SECONDS
# KEYFILE is the walk as dos_keys --screens writes it with ANSWER in front;
# NATIVE is the host build of the program, which runs `type ANSWER` and the
# walk.
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 sprite=$2 keys=$3 native=$4 walk=$5 answer=$6 limit=$7
prepare_dosbox "$program" "$keys" "$sprite" max
run_dosbox "$limit"

mkdir -p "$work/native/snaps"
{ printf 'type %s\n' "$answer"; cat "$walk"; } >"$work/native/walk.keys"
(cd "$work/native" && "$native" --script walk.keys --snap-dir snaps >native.out 2>&1) || {
    echo "the native program failed on the walk:" >&2
    cat "$work/native/native.out" >&2
    exit 1
}

# Where byte N of a dump of SIZE bytes lies on the screen.
place() {
    local n=$1 size=$2
    case $size in
    4000) echo "text row $((n / 160 + 1)), column $((n % 160 / 2 + 1)), $([ $((n % 2)) -eq 0 ] && echo character || echo attribute)" ;;
    16384) echo "CGA pixel row $((n % 8192 / 80 * 2 + n / 8192)), pixels from $((n % 80 * 8))" ;;
    *) local plane=$((size / 4))
       echo "plane $((n / plane)), pixel row $((n % plane / 80)), pixels from $((n % plane % 80 * 8))" ;;
    esac
}

mapfile -t snaps < <(sed -n 's/^[[:space:]]*snap[[:space:]]\+\([^[:space:]]\+\).*/\1/p' "$walk")
failed=0
for i in "${!snaps[@]}"; do
    snap=${snaps[$i]}
    dos_file=$(printf '%s/S%03d.SCR' "$work" $((i + 1)))
    native_file=$work/native/snaps/$snap.vram
    if [ ! -f "$dos_file" ] || [ ! -f "$native_file" ]; then
        echo "$snap: no snapshot from $([ -f "$dos_file" ] && echo the native run || echo DOSBox)" >&2
        failed=1
        continue
    fi
    dos_size=$(stat -c %s "$dos_file") native_size=$(stat -c %s "$native_file")
    if [ "$dos_size" -ne "$native_size" ]; then
        echo "$snap: DOS shows $dos_size bytes of video memory, the native program $native_size (another mode)" >&2
        failed=1
        continue
    fi
    if cmp -s "$dos_file" "$native_file"; then
        echo "$snap: the same"
    else
        read -r at dos_byte native_byte < <(cmp -l "$dos_file" "$native_file" || true)
        n=$((at - 1))
        echo "$snap: first difference at byte $n ($(place "$n" "$dos_size")):" \
            "DOS $(printf '%02X' $((8#$dos_byte))), native $(printf '%02X' $((8#$native_byte)))" \
            "($(cmp -l "$dos_file" "$native_file" | wc -l) bytes differ)" >&2
        failed=1
    fi
done
exit $failed
