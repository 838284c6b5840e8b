#!/usr/bin/env bash
# Murdale on a real desktop: one window with its button, which does nothing however it is
# pressed; closing the window ends the program with status 0.
#   murdale.sh MURDALE_EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
e2e_start "$1"
win=$(e2e_window "Form1")
e2e_frame_shot 01-window "$win" >/dev/null

# The pointer away from the button, so that no hover highlight tells one shot from another.
rest_pointer() { xdotool mousemove --sync --window "$win" 10 10; }

rest_pointer
before=$(e2e_shot 02-before "$win")
e2e_expect "$(identify -format '%wx%h' "$before")" 339x206 "client area"
# Button1 spans (128, 104) to (202, 128): its outline darker than the window around it.
bg=$(e2e_pixel "$before" 20 20)
[ "$(e2e_pixel "$before" 127 116)" = "$bg" ] && [ "$(e2e_pixel "$before" 203 116)" = "$bg" ] &&
    [ "$(e2e_pixel "$before" 128 116)" != "$bg" ] && [ "$(e2e_pixel "$before" 202 116)" != "$bg" ] ||
    e2e_fail "Button1 is not at x 128 to 202 ($before)"
[ -n "$(e2e_ink_rows "$before" 140 108 50 17)" ] || e2e_fail "Button1 shows no caption ($before)"

for press in 1 2 3; do e2e_click "$win" 165 116; done
e2e_key "$win" space
e2e_key "$win" Return
sleep 0.5  # a key press shows the button down for a moment
rest_pointer
after=$(e2e_shot 03-after-presses "$win")

differing=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
e2e_expect "$differing" 0 "pixels changed by pressing Button1"
windows=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | wc -l)
e2e_expect "$windows" 1 "windows of the program shown after the presses"

e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the window"
