#!/usr/bin/env bash
# Each program on Wayland, under weston's headless backend: it starts, shows its window with
# its title and client size, takes a click that does what a click does on X, and closes with
# status 0 when its window is closed.
#   on-wayland.sh EXECUTABLE OUT_DIR
here=$(dirname "$0")
source "$here/wayland.sh"
source "$here/tavrina-layout.sh"

program=$(basename "$1")
wl_begin "$2"
e2e_start "$1"

# shown TITLE WIDTH HEIGHT : waits for the window; sets x and y, checks its size.
shown() {
    local w h
    read -r x y w h <<<"$(wl_window "$1")"
    e2e_expect "${w}x$h" "$2x$3" "size of '$1'"
}

case $program in
    Plosken)
        shown "Tela de desenhos" 523 432
        shot=$(wl_shot 01-start "$x" "$y" 523 432)
        [ "$(e2e_pixel "$shot" 110 10)" = 000000 ] && [ "$(e2e_pixel "$shot" 110 20)" != 000000 ] ||
            e2e_fail "the line is not at the top ($shot)"
        wl_click "$x" "$y" 469 411
        moved() {
            local s
            s=$(wl_shot 02-after-a-click "$x" "$y" 523 432)
            [ "$(e2e_pixel "$s" 110 20)" = 000000 ] && [ "$(e2e_pixel "$s" 110 10)" != 000000 ]
        }
        e2e_until "$E2E_TIMEOUT" moved || e2e_fail "a click on Mover did not move the drawing 10 pixels down"
        e2e_log "ok: a click on Mover moved the drawing 10 pixels down"
        wl_close "Tela de desenhos"
        ;;
    Murdale)
        shown Form1 339 206
        # The pointer rests away from the button before each look, so no hover light differs.
        wl_click "$x" "$y" 10 10
        before=$(wl_shot 01-before "$x" "$y" 339 206)
        wl_click "$x" "$y" 165 116
        sleep 0.5
        wl_click "$x" "$y" 10 10
        sleep 0.5
        after=$(wl_shot 02-after-a-click "$x" "$y" 339 206)
        e2e_expect "$(compare -metric AE "$before" "$after" null: 2>&1 || true)" 0 "pixels changed by a click on Button1"
        e2e_expect "$(wl_command windows | wc -l)" 1 "windows shown after the click"
        wl_close Form1
        ;;
    Tavrina)
        shown Form1 423 202
        wl_click "$x" "$y" "${INICIAR[@]}"
        listed() {
            local s
            s=$(wl_shot "$1" "$x" "$y" 423 202)
            seen="universities in entries [$(e2e_ink_slots "$s" "${UNIVER_INSIDE[@]}" "$ROW")], departments in entries [$(e2e_ink_slots "$s" "${DEPART_INSIDE[@]}" "$ROW")]"
            [ "$seen" = "universities in entries [$2], departments in entries [$3]" ]
        }
        e2e_until "$E2E_TIMEOUT" listed 01-iniciar "0 1 2" "" || e2e_fail "after a click on Iniciar: $seen"
        e2e_log "ok: a click on Iniciar lists the three universities"
        wl_click "$x" "$y" $(entry_point 1)
        e2e_until "$E2E_TIMEOUT" listed 02-pick "0 1 2" "0 1" || e2e_fail "after a click on Princeton: $seen"
        e2e_log "ok: a click on Princeton lists its two departments"
        wl_close Form1
        ;;
    *) e2e_fail "no window known for $program" ;;
esac
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the window"
