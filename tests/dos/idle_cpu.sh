#!/usr/bin/env bash
# Measures how much of one processor core DOSBox takes while a DOS program
# waits on a screen: the program gets its keys (choose keys that stop on the
# screen to be measured), then after SETTLE seconds the CPU time DOSBox uses
# over SECONDS more is taken from /proc and printed as a percentage.
#   idle_cpu.sh PROGRAM.COM KEYFILE|- SPRITEFILE CYCLES [SETTLE] [SECONDS]
# DOSBox draws nowhere unless SDL_VIDEODRIVER (and DISPLAY) name a display.
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 keys=$2 sprite=$3 cycles=$4 settle=${5:-5} seconds=${6:-10}
prepare_dosbox "$program" "$keys" "$sprite" "$cycles"

SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
pids+=("$dosbox_pid")

# User and system time of the process, in clock ticks (fields 14 and 15;
# the command name in field 2 has no spaces here).
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$dosbox_pid/stat"
}
sleep "$settle"
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
if [ ! -f "/proc/$dosbox_pid/stat" ] || [ -f "$work/ENDED.TXT" ]; then
    echo "$name ended during the measurement" >&2
    exit 1
fi
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="$name" -v c="$cycles" \
    'BEGIN { printf "%s at cycles=%s: %.1f%% of a core\n", n, c, 100 * t / hz / s }'
