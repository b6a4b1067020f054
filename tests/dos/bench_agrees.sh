#!/usr/bin/env bash
# Runs the kelda benchmark in DOSBox and natively and passes when both
# chose the same move with the same value: the 16-bit build computes what
# the host build does. Prints both results, the times included.
#   bench_agrees.sh KBENCH.COM KELDA_BENCH_NATIVE [CYCLES]
set -euo pipefail
com=$1 native=$2 cycles=${3:-max}
dos_out=$("$(dirname "$0")/run_in_dosbox.sh" "$com" - 600 "" "$cycles")
native_out=$("$native" 1)
echo "DOS ($cycles): $dos_out"
echo "native: $native_out"
dos_move=$(grep "IQ-4 move" <<<"$dos_out" | tr -d '\r')
native_move=$(grep "IQ-4 move" <<<"$native_out")
if [ -z "$dos_move" ] || [ "$dos_move" != "$native_move" ]; then
    echo "the DOS and native searches disagree" >&2
    exit 1
fi
