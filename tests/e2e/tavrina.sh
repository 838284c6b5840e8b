#!/usr/bin/env bash
# Tavrina on a desktop: "Iniciar", a pick, an addition through the second window, "Iniciar"
# again, then the main window closed through the window manager; checked from screenshots.
#   tavrina.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/tavrina-layout.sh"

e2e_begin "$2"
e2e_start "$1"
main=$(e2e_window Form1)
e2e_shown AdicionaUniversidade && e2e_fail "the add window is shown at start-up"

e2e_until "$E2E_TIMEOUT" lists_show 01-start "$main" "" "" || e2e_fail "lists not empty at start: $seen"
e2e_log "ok: both lists empty at start"
# lstUniver has the focus at start, and its frame shows it: unlike lstDepart's, until the focus
# leaves it.
frame_colours() { echo "$(e2e_pixel "$1" 56 88) $(e2e_pixel "$1" 224 88) $(e2e_pixel "$1" 100 32) $(e2e_pixel "$1" 300 32)"; }
read -r univer depart univer_top depart_top <<<"$(frame_colours "$E2E_OUT/01-start.png")"
[ "$univer" != "$depart" ] && [ "$univer_top" != "$depart_top" ] ||
    e2e_fail "the focused lstUniver's frame looks like lstDepart's ($univer $depart)"
e2e_log "ok: the focus shows on lstUniver's frame ($univer, against $depart)"

e2e_click "$main" "${INICIAR[@]}"
e2e_until "$E2E_TIMEOUT" lists_show 02-iniciar "$main" "0 1 2" "" || e2e_fail "after Iniciar: $seen"
e2e_log "ok: Iniciar lists the three sample universities"
read -r univer depart univer_top depart_top <<<"$(frame_colours "$E2E_OUT/02-iniciar.png")"
e2e_expect "$univer $univer_top" "$depart $depart_top" "lstUniver's frame once the focus is on Iniciar"

e2e_click "$main" $(entry_point 1)
e2e_until "$E2E_TIMEOUT" lists_show 03-pick "$main" "0 1 2" "0 1" || e2e_fail "after picking Princeton: $seen"
selected "$E2E_OUT/03-pick.png" 1 || e2e_fail "Princeton is not shown selected"
e2e_frame_shot main-window "$main" >/dev/null
e2e_log "ok: picking Princeton lists its two departments"

e2e_click "$main" "${ADICIONAR[@]}"
add=$(e2e_window AdicionaUniversidade)
e2e_type "$add" "Sorbonne"
e2e_until "$E2E_TIMEOUT" edit_holds_text 04-typed "$add" || e2e_fail "the typed name is not in the edit box"
e2e_frame_shot add-window "$add" >/dev/null
e2e_click "$add" "${ADD_BUTTON[@]}"
e2e_gone AdicionaUniversidade
e2e_until "$E2E_TIMEOUT" lists_show 05-added "$main" "0 1 2" "0 1" || e2e_fail "after the addition: $seen"
e2e_log "ok: the add window hid itself; the list waits for the next Iniciar"

e2e_click "$main" "${INICIAR[@]}"
e2e_until "$E2E_TIMEOUT" lists_show 06-iniciar-again "$main" "0 1 2 3" "0 1" || e2e_fail "after Iniciar again: $seen"
e2e_log "ok: the new university is listed at the end; the departments stayed"

e2e_click "$main" $(entry_point 3)
e2e_until "$E2E_TIMEOUT" lists_show 07-pick-new "$main" "0 1 2 3" "" || e2e_fail "after picking the new one: $seen"
e2e_log "ok: the new university has no departments"

e2e_close "$main"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the main window"
