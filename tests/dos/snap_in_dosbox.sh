#!/usr/bin/env bash
# Shows a DOS program in DOSBox on a virtual X display and takes a picture
# of the screen after a while, to look at what the program draws there.
#   snap_in_dosbox.sh PROGRAM.COM KEYFILE|- SECONDS OUT.png [SPRITEFILE] [CYCLES]
# The program gets its keys as in run_in_dosbox.sh; choose keys that stop on
# the screen to be seen (after the last key it waits as at a keyboard). The
# DOSBox window is at the top left of a 1024 x 768 screen. Needs Xvfb,
# xdotool and ImageMagick's import.
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 keys=$2 seconds=$3 picture=$4 sprite=${5:-} cycles=${6:-max}
prepare_dosbox "$program" "$keys" "$sprite" "$cycles"

start_x_display
SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
pids+=("$dosbox_pid")
sleep "$seconds"
if ! kill -0 "$dosbox_pid" 2>/dev/null; then
    echo "DOSBox ended before the picture was taken:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
import -window root "$picture"
echo "$picture"
