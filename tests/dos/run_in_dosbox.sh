#!/usr/bin/env bash
# Runs a DOS program in DOSBox without a display or sound, with its keys fed
# from a file on standard input, and passes when the program ends by itself
# (it went through its screens and exited) with errorlevel STATUS (default 0)
# and DOSBox with it, before the time limit. What the program wrote to its
# standard output is shown.
#   run_in_dosbox.sh [--status STATUS] PROGRAM.COM KEYFILE|- SECONDS [SPRITEFILE] [CYCLES]
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
expected=0
if [ "${1:-}" = "--status" ]; then
    expected=$2
    shift 2
fi
program=$1 keys=$2 limit=$3 sprite=${4:-} cycles=${5:-max}
prepare_dosbox "$program" "$keys" "$sprite" "$cycles"

run_dosbox "$limit" || { echo "(keys: $keys)" >&2; exit 1; }
cat "$work/OUT.TXT" 2>/dev/null || true
# The status line without its carriage return and the space before the
# redirection.
status=$(sed 's/ *\r*$//' "$work/STATUS.TXT" 2>/dev/null || true)
if [ "$status" != "$expected" ]; then
    echo "$name ended with errorlevel ${status:-unknown}, not $expected (keys: $keys)" >&2
    exit 1
fi
echo "$name ended by itself with errorlevel $status"
