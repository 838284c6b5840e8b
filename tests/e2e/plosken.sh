#!/usr/bin/env bash
# Plosken on a real desktop: "Mover" pressed by mouse and keyboard lowers the drawing 10 pixels a
# press and the drawing before it is gone from the screen; closing the window ends the program
# with status 0.
#   plosken.sh PLOSKEN_EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
e2e_start "$1"
win=$(e2e_window "Tela de desenhos")
e2e_frame_shot 01-window "$win" >/dev/null

face() { e2e_pixel "$1" 400 200; }  # a spot the drawing never reaches

# The drawing at offset d: the line from (110, d + 10) to (159, d + 10), the rectangle's top edge
# along the same row from x 210 to 259, and the window colour just above and below both.
drawn_at() {
    local shot=$1 d=$2 bg
    bg=$(face "$shot")
    [ "$bg" != 000000 ] || return 1
    [ "$(e2e_pixel "$shot" 110 $((d + 10)))" = 000000 ] && [ "$(e2e_pixel "$shot" 159 $((d + 10)))" = 000000 ] &&
        [ "$(e2e_pixel "$shot" 160 $((d + 10)))" = "$bg" ] && [ "$(e2e_pixel "$shot" 230 $((d + 10)))" = 000000 ] &&
        [ "$(e2e_pixel "$shot" 130 $((d + 9)))" = "$bg" ] && [ "$(e2e_pixel "$shot" 130 $((d + 11)))" = "$bg" ] &&
        [ "$(e2e_pixel "$shot" 230 $((d + 9)))" = "$bg" ]
}
# Nothing left at offset d: the row of the line and of the rectangle's top in the window colour.
clear_at() {
    local shot=$1 d=$2 bg
    bg=$(face "$shot")
    [ "$(e2e_pixel "$shot" 130 $((d + 10)))" = "$bg" ] && [ "$(e2e_pixel "$shot" 230 $((d + 10)))" = "$bg" ]
}
# Retries until a fresh screenshot shows the drawing at d and nothing at the earlier offset.
moved_to() {
    local shot
    shot=$(e2e_shot "$(printf '%02d' $((2 + $1 / 10)))-offset-$1" "$win")
    drawn_at "$shot" "$1" && clear_at "$shot" "$2"
}

start=$(e2e_shot 02-start "$win")
drawn_at "$start" 0 || e2e_fail "the drawing is not at the top at the start ($start)"
e2e_log "ok: the drawing starts at the top"

# Mover spans (432, 399) to (506, 423) of the client area.
for press in 1 2 3; do
    e2e_click "$win" 469 411
    e2e_until "$E2E_TIMEOUT" moved_to $((10 * press)) $((10 * (press - 1))) ||
        e2e_fail "press $press did not move the drawing to offset $((10 * press))"
    e2e_log "ok: press $press moved the drawing to offset $((10 * press))"
done

# The button keeps the focus after a click, so Space presses it too.
e2e_key "$win" space
e2e_until "$E2E_TIMEOUT" moved_to 40 30 || e2e_fail "Space did not move the drawing to offset 40"
e2e_log "ok: Space moved the drawing to offset 40"
e2e_frame_shot 07-after-four-presses "$win" >/dev/null

e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the window"
