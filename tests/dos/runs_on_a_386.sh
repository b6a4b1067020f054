#!/usr/bin/env bash
# Runs a DOS program in DOSBox on the oldest processor DOSBox emulates, the
# 80386, without its sprite file: it must pass its processor check (which on
# an older one writes a line and ends with errorlevel 1) and reach the
# loading of its pictures, which then fails as it should, with errorlevel 1
# and nothing written through DOS.
#   runs_on_a_386.sh PROGRAM.COM
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
DOSBOX_CPUTYPE=386 prepare_dosbox "$1" - "" max
# The 386 of the plain interpreting core.
sed -i 's/^\[cpu\]$/[cpu]\ncore=normal/' "$work/dosbox.conf"
run_dosbox 60
output=$(tr -d '\r' <"$work/OUT.TXT")
level=$(tr -d '\r \n' <"$work/STATUS.TXT")
if [[ $output == *80386* ]] || [ -n "$output" ]; then
    echo "$name refused the 386: $output" >&2
    exit 1
fi
if [ "$level" != 1 ]; then
    echo "$name ended with errorlevel $level on a 386 without its sprite file, not 1" >&2
    exit 1
fi
echo "$name passed its processor check on a 386"
