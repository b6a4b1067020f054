#!/usr/bin/env bash
# kelda in DOSBox on a virtual X display, played with DOSBox's mouse
# driver: the program gets E and two SPACEs (the graphics question, the
# advertisement, the title), xdotool clicks square D6 of the board, and the
# board must then show what the native program shows headless after the
# same click: Black on D6, D5 turned, White's answer. Skips (status 77)
# without Xvfb, xdotool or ImageMagick.
#   click_in_dosbox.sh KELDA.COM KELDA.SPR NATIVE_KELDA
set -euo pipefail
source "$(dirname "$0")/dosbox_setup.sh"
program=$1 sprite=$2 native=$3
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

# The pixel of the click on the 640 x 350 screen of mode 10h: inside D6 (4
# columns in, 3 rows down, 48 x 38 pixels from 8, 2), near its top left,
# so that the driver's pointer leaves the middle of every square in view.
click_x=156 click_y=82
keys=$(mktemp)
printf 'e  ' >"$keys"
prepare_dosbox "$program" "$keys" "$sprite" max
rm -f "$keys"
# Without the lock DOSBox hands the driver the host pointer's place in the
# window as it is, so the click lands where xdotool puts it.
sed -i 's/^\[sdl\]$/[sdl]\nautolock=false/' "$work/dosbox.conf"

start_x_display
SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 &
pids+=($!)

# The middle of every square of the board, row by row, as "x,y colour"
# lines; DOSBox's window is at the top left of the screen.
squares() {
    convert "$1" -crop 384x304+8+2 +repage -sample 8x8! txt:- | sed -n 's/^\([0-9]*,[0-9]*\): ([^)]*) *\(#[0-9A-F]*\).*/\1 \2/p'
}
# Takes pictures until the board shows what the file `expected` holds, for
# up to a minute; the last picture is $work/screen.png.
wait_for_board() {
    local expected=$1
    for _ in $(seq 120); do
        import -window root "$work/screen.png"
        squares "$work/screen.png" | cmp -s - "$expected" && return 0
        sleep 0.5
    done
    return 1
}

mkdir "$work/native"
printf 'type e\nkey Space Space\nsnap board\nclick %d %d\nsnap clicked\n' "$click_x" "$click_y" \
    >"$work/native/click.keys"
(cd "$work/native" && "$native" --script click.keys >native.out 2>&1) || {
    echo "the native program failed on the click:" >&2
    cat "$work/native/native.out" >&2
    exit 1
}
squares "$work/native/board.png" >"$work/board.txt"
squares "$work/native/clicked.png" >"$work/clicked.txt"
if ! wait_for_board "$work/board.txt"; then
    echo "DOSBox never showed the board:" >&2
    cat "$work/dosbox.log" >&2
    exit 1
fi
xdotool mousemove "$click_x" "$click_y" click 1
if ! wait_for_board "$work/clicked.txt"; then
    echo "DOSBox's board (>) differs from the native one after the click (<):" >&2
    squares "$work/screen.png" | diff "$work/clicked.txt" - >&2
    exit 1
fi
echo "a click on D6 in DOSBox played it as the native program does"
