#!/usr/bin/env bash
# Runs KGAME.COM in DOSBox without a display or sound and copies what it
# writes to RESULT as it goes (a whole game at the slow speed takes long).
#   run_kgame.sh KGAME.COM RESULT CYCLES [KGAME ARGUMENTS...]
# CYCLES as DOSBox takes it, e.g. "fixed 3000" (a real-mode PC of its day).
# The tick count follows DOSBox's emulated time, so at a higher fixed speed
# the counts shrink in proportion.
set -euo pipefail
source "$(dirname "$0")/../../tests/dos/dosbox_setup.sh"
program=$1 result=$2 cycles=$3
shift 3
prepare_dosbox "$program" - "" "$cycles"
sed -i "s|^$name < KEYS.IN|$name $* < KEYS.IN|" "$work/dosbox.conf"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 &
pids+=($!)
while kill -0 "${pids[0]}" 2>/dev/null; do
    sleep 5
    if [ -f "$work/OUT.TXT" ]; then tr -d '\r' <"$work/OUT.TXT" >"$result"; fi
done
status=0
wait "${pids[0]}" || status=$?
if [ -f "$work/OUT.TXT" ]; then tr -d '\r' <"$work/OUT.TXT" >"$result"; fi
if [ "$status" -ne 0 ] || [ ! -f "$work/ENDED.TXT" ]; then
    echo "DOSBox failed (status $status) or did not run $name:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
