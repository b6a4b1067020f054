#!/usr/bin/env bash
# Measures how much of one processor core DOSBox takes while a DOS program
# waits on a screen: the program gets its keys (choose keys that stop on the
# screen to be measured), then after SETTLE seconds the CPU time DOSBox uses
# over SECONDS more is taken from /proc and printed as a percentage. A
# measurement, not a test: the figure depends on the machine and its load
# (the halts themselves are tested by halts_in_dosbox.sh, by count).
#   idle_cpu.sh PROGRAM.COM KEYFILE|- SPRITEFILE CYCLES [SETTLE] [SECONDS]
# DOSBox draws nowhere unless SDL_VIDEODRIVER (and DISPLAY) name a display.
set -euo pipefail
if [ $# -lt 4 ]; then
    echo "usage: $0 PROGRAM.COM KEYFILE|- SPRITEFILE CYCLES [SETTLE] [SECONDS]" >&2
    exit 2
fi
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 keys=$2 sprite=$3 cycles=$4 settle=${5:-5} seconds=${6:-10}
prepare_dosbox "$program" "$keys" "$sprite" "$cycles"

SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
pids+=("$dosbox_pid")

# User and system time of the process, in clock ticks: fields 14 and 15 of
# its stat line, counted after the command name, which stands in brackets
# and may hold spaces. Fails with a message once the program or DOSBox has
# ended, since the figure would then not be of the waiting screen.
cpu_ticks() {
    local stat
    if [ -f "$work/ENDED.TXT" ] || ! stat=$(cat "/proc/$dosbox_pid/stat" 2>/dev/null); then
        echo "$name or DOSBox ended before the measurement was over:" >&2
        cat "$work/dosbox.log" >&2
        exit 1
    fi
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}
sleep "$settle"
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="$name" -v c="$cycles" \
    'BEGIN { printf "%s at cycles=%s: %.1f%% of a core\n", n, c, 100 * t / hz / s }'
