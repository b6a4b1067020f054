# Sourced by the DOSBox scripts here: prepare_dosbox PROGRAM.COM KEYFILE|-
# SPRITEFILE|"" CYCLES makes a folder $work (removed on exit) that holds the
# program, its sprite file, its keys as KEYS.IN and dosbox.conf, which runs
# the program with the keys on standard input and its standard output in
# OUT.TXT, writes the errorlevel it left (0, 1, or "2 or more") to
# STATUS.TXT and ENDED.TXT once it has returned to DOS, and quits DOSBox.
# $name is the program's file name; DOSBOX_CPUTYPE chooses the emulated
# processor (default auto). run_dosbox SECONDS then runs it without
# a display or sound and fails unless the program ended by itself in time.
prepare_dosbox() {
    local program=$1 keys=$2 sprite=$3 cycles=$4
    work=$(mktemp -d)
    trap 'cleanup_dosbox' EXIT
    # DOSBox writes its own settings file under HOME on its first run;
    # a home of its own keeps parallel runs apart.
    export HOME=$work
    name=$(basename "$program")
    cp "$program" "$work/$name"
    if [ -n "$sprite" ]; then cp "$sprite" "$work/$(basename "$sprite" | tr a-z A-Z)"; fi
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
cputype=${DOSBOX_CPUTYPE:-auto}
[autoexec]
mount c "$work"
c:
$name < KEYS.IN > OUT.TXT
if errorlevel 2 goto more
if errorlevel 1 goto one
echo 0 >STATUS.TXT
goto ended
:one
echo 1 >STATUS.TXT
goto ended
:more
echo 2 or more >STATUS.TXT
:ended
echo ended> ENDED.TXT
exit
CONF
}

run_dosbox() {
    local limit=$1 status=0
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout "$limit" \
        dosbox -conf "$work/dosbox.conf" -noconsole >"$work/dosbox.log" 2>&1 || status=$?
    if [ "$status" -eq 124 ]; then
        echo "$name did not end within $limit s" >&2
        return 1
    fi
    # Without ENDED.TXT DOSBox quit without the program having returned.
    if [ "$status" -ne 0 ] || [ ! -f "$work/ENDED.TXT" ]; then
        echo "DOSBox failed (status $status) or did not run $name:" >&2
        cat "$work/dosbox.log" >&2
        return 1
    fi
}

# Starts Xvfb on a display it picks, with a screen of 1024 x 768, and
# exports DISPLAY once the display answers (xdotool asks).
start_x_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(cat "$work/display")
    # The number comes a moment before the display takes connections.
    for _ in $(seq 100); do
        xdotool getmouselocation >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the X display $DISPLAY does not answer" >&2
    exit 1
}

# Ends the processes the script started ($pids) and removes $work.
pids=()
cleanup_dosbox() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
