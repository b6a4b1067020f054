#!/usr/bin/env bash
# Runs a DOS program in DOSBox on the oldest processor DOSBox emulates, the
# 80386, with no keys: it must pass its processor check (which on an older
# one writes a line and ends with errorlevel 1) and run to its first key
# wait or its end.
#   runs_on_a_386.sh PROGRAM.COM SPRITEFILE
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
DOSBOX_CPUTYPE=386 prepare_dosbox "$1" - "$2" max
# The 386 of the plain interpreting core; the level the program ended with
# (DOSBox makes the file of the line's redirection either way: it is empty
# unless the level was 1 or more).
sed -i 's/^\[cpu\]$/[cpu]\ncore=normal/; s/^\(echo ended> ENDED.TXT\)$/if errorlevel 1 echo refused> REFUSED.TXT\n\1/' \
    "$work/dosbox.conf"
run_dosbox 60
output=$(tr -d '\r' <"$work/OUT.TXT")
if [ -s "$work/REFUSED.TXT" ] || [[ $output == *80386* ]]; then
    echo "$name refused the 386: $output" >&2
    exit 1
fi
echo "$name passed its processor check on a 386"
