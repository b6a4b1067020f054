#!/usr/bin/env bash
# Runs HALTS.COM (halt_counts.cpp) in DOSBox at the speed of a PC of the
# programs' day and checks, for every whole tick it measured, that a tick
# wait read the count 9 to 12 times and a waiting screen polled 2 to 4
# times. Between two timer interrupts the backend lets through 8 reads of
# the same tick after the one that found it, then halts; and one idle poll of
# a tick, then halts at the next. Room is left for a stray interrupt ending
# a halt early. Spinning instead, either count runs into the hundreds; a
# backend that halts sooner than it should shows fewer.
#   halts_in_dosbox.sh HALTS.COM
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
prepare_dosbox "$1" - "" "fixed 3000"
run_dosbox 120

# check WHAT LOW HIGH: every count on the output line starting with WHAT
# lies in LOW..HIGH.
failed=0
check() {
    local what=$1 low=$2 high=$3 line count
    line=$(tr -d '\r' <"$work/OUT.TXT" | grep -F "$what" || true)
    if [ -z "$line" ]; then
        echo "no line \"$what\" in the output:" >&2
        cat "$work/OUT.TXT" >&2
        failed=1
        return
    fi
    echo "$line"
    for count in ${line#"$what"}; do
        if [ "$count" -lt "$low" ] || [ "$count" -gt "$high" ]; then
            echo "  $count is not within $low..$high" >&2
            failed=1
        fi
    done
}
check "reads per tick of a wait:" 9 12
check "polls per tick of a waiting screen:" 2 4
exit "$failed"
