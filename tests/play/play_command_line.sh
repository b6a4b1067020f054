#!/usr/bin/env bash
# ./play's answers that need no build: its help, a game it does not know,
# and --dos with an option DOSBox has no use for or without a display.
#   play_command_line.sh PATH/TO/play
set -uo pipefail
play=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN -- ARGS...: a pattern of ""
# stands for an empty stream.
expect() {
    local status=$1 out_pattern=$2 err_pattern=$3
    shift 4
    local got=0
    "$play" "$@" >"$out" 2>"$err" </dev/null || got=$?
    local fault=""
    [ "$got" -eq "$status" ] || fault="status $got, expected $status"
    if [ -z "$out_pattern" ]; then [ ! -s "$out" ] || fault+=" stdout not empty"
    elif ! grep -q -- "$out_pattern" "$out"; then fault+=" stdout lacks '$out_pattern'"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$err" ] || fault+=" stderr not empty"
    elif ! grep -q -- "$err_pattern" "$err"; then fault+=" stderr lacks '$err_pattern'"; fi
    if [ -n "$fault" ]; then
        echo "play $*: $fault" >&2
        sed 's/^/  stdout: /' "$out" >&2
        sed 's/^/  stderr: /' "$err" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "^Usage: ./play" "" -- --help
expect 0 "^Usage: ./play" "" -- -h
expect 2 "" "no game called 'chess'" -- chess
expect 2 "" "^Usage: ./play" -- chess --help
expect 2 "" "'--scale' does not go with --dos" -- lorim --dos --scale 2
DISPLAY="" WAYLAND_DISPLAY="" expect 1 "" "DOSBox needs a display" -- skarn --dos
exit $((failures > 0))
