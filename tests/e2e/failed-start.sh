#!/usr/bin/env bash
# A program that cannot reach a window system says so in one line on standard error, naming
# what failed and what to check, and ends with status 1: with no display, with a display that
# refuses it, with a platform that is not there, and with no Wayland compositor.
#   failed-start.sh EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
program=$(basename "$1")
refusing=""
stop_display() {
    [ -n "$refusing" ] && kill "$refusing" 2>/dev/null
    rm -rf "$E2E_TMP"
}
e2e_prepare "$2" stop_display

# An X display that admits only the holders of its cookie; the cookie is for any display, as
# the number is the server's choice.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
echo "ffff 0000  0000  0012 $(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n') 0010 $cookie" |
    xauth -f "$E2E_TMP/cookie" nmerge - 2>/dev/null
Xvfb -displayfd 3 -auth "$E2E_TMP/cookie" -nolisten tcp -noreset 3>"$E2E_TMP/display" 2>"$E2E_OUT/xvfb.log" &
refusing=$!
e2e_until "$E2E_TIMEOUT" test -s "$E2E_TMP/display" || e2e_fail "the refusing display did not start"
refusing_display=":$(tr -d '\n' <"$E2E_TMP/display")"

# expect_failed_start CASE CHECK_WORD ENV... : the run under that environment.
expect_failed_start() {
    local case=$1 check=$2 status=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$E2E_TMP" "$@" "$_PROGRAM" \
        >"$E2E_OUT/$case.out" 2>"$E2E_OUT/$case.err" </dev/null || status=$?
    e2e_expect "$status" 1 "exit status, $case"
    e2e_expect "$(wc -l <"$E2E_OUT/$case.err")" 1 "lines on standard error, $case"
    local line
    line=$(cat "$E2E_OUT/$case.err")
    [[ $line == "$program: cannot start: "*"; check "*"$check"* ]] ||
        e2e_fail "$case: the line does not say what failed and to check $check: $line"
    [ ! -s "$E2E_OUT/$case.out" ] || e2e_fail "$case: something on standard output"
    e2e_log "ok: $case: $line"
}
_PROGRAM=$1
expect_failed_start no-display DISPLAY
expect_failed_start unknown-display DISPLAY DISPLAY=:4095
expect_failed_start refusing-display XAUTHORITY DISPLAY="$refusing_display" XAUTHORITY="$E2E_TMP/none"
expect_failed_start no-such-platform QT_QPA_PLATFORM QT_QPA_PLATFORM=nosuch
expect_failed_start no-compositor WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none
# The same display, with the cookie, takes the program: the refusal was the cookie's.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$refusing_display" XAUTHORITY="$E2E_TMP/cookie" \
    timeout 3 "$_PROGRAM" >/dev/null 2>&1 || status=$?
e2e_expect "$status" 124 "still running after 3 s on the display it may use"
