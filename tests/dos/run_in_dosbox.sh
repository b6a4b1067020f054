#!/usr/bin/env bash
# Runs a DOS program in DOSBox without a display or sound, with its keys fed
# from a file on standard input, and passes when the program ends by itself
# (it went through its screens and exited) and DOSBox with it, before the
# time limit. What the program wrote to its standard output is shown.
#   run_in_dosbox.sh PROGRAM.COM KEYFILE|- SECONDS [SPRITEFILE] [CYCLES]
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 keys=$2 limit=$3 sprite=${4:-} cycles=${5:-max}
prepare_dosbox "$program" "$keys" "$sprite" "$cycles"

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "$limit" \
    dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 || status=$?
if [ "$status" -eq 124 ]; then
    echo "$name did not end within $limit s (keys: $keys)" >&2
    exit 1
fi
# Without ENDED.TXT DOSBox quit without the program having returned.
if [ "$status" -ne 0 ] || [ ! -f "$work/ENDED.TXT" ]; then
    echo "DOSBox failed (status $status) or did not run $name:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
cat "$work/OUT.TXT" 2>/dev/null || true
echo "$name ended by itself"
