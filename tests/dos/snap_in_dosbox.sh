#!/usr/bin/env bash
# Shows a DOS program in DOSBox on a virtual X display and takes a picture
# of the screen after a while, to look at what the program draws there.
#   snap_in_dosbox.sh PROGRAM.COM KEYFILE|- SECONDS OUT.png [SPRITEFILE] [CYCLES]
# The program gets its keys as in run_in_dosbox.sh; choose keys that stop on
# the screen to be seen. Needs Xvfb and ImageMagick's import.
set -euo pipefail
program=$1 keys=$2 seconds=$3 picture=$4 sprite=${5:-} cycles=${6:-max}

work=$(mktemp -d)
xvfb_pid= dosbox_pid=
cleanup() {
    [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

name=$(basename "$program")
cp "$program" "$work/$name"
[ -n "$sprite" ] && cp "$sprite" "$work/$(basename "$sprite" | tr a-z A-Z)"
if [ "$keys" = "-" ]; then : >"$work/KEYS.IN"; else cp "$keys" "$work/KEYS.IN"; fi
cat >"$work/dosbox.conf" <<CONF
[sdl]
output=surface
[render]
aspect=false
scaler=none
[mixer]
nosound=true
[speaker]
pcspeaker=false
[cpu]
cycles=$cycles
[autoexec]
mount c "$work"
c:
$name < KEYS.IN > NUL
exit
CONF

# Xvfb picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(cat "$work/display")
DISPLAY=$display SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole \
    >"$work/dosbox.log" 2>&1 &
dosbox_pid=$!
sleep "$seconds"
if ! kill -0 "$dosbox_pid" 2>/dev/null; then
    echo "DOSBox ended before the picture was taken:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
DISPLAY=$display import -window root "$picture"
echo "$picture"
