#!/usr/bin/env bash
# The application title comes from the executable's file name: a copy of Tavrina named
# "MeuCATALOGO.bin" is titled "Meucatalogo". The title is the error box's caption, so the box
# is brought up the one way the program has: Backspace in the still empty university list.
# After OK the program goes on, and closing it ends it with status 0.
#   tavrina-title.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/tavrina-layout.sh"

e2e_begin "$2"
copy="$E2E_TMP/MeuCATALOGO.bin"
cp "$1" "$copy"
e2e_start "$copy"
main=$(e2e_window Form1)

e2e_key "$main" BackSpace
box=$(e2e_window Meucatalogo)
e2e_log "ok: the error box is captioned 'Meucatalogo'"
e2e_frame_shot 01-error-box "$box" >/dev/null
e2e_shown Tavrina && e2e_fail "a window is titled Tavrina although the executable is not named so"

e2e_key "$box" Return
e2e_gone Meucatalogo
e2e_click "$main" "${INICIAR[@]}"
e2e_until "$E2E_TIMEOUT" lists_show 02-goes-on "$main" "0 1 2" "" || e2e_fail "after the box, Iniciar: $seen"
e2e_log "ok: after OK the program goes on"

e2e_close "$main"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the main window"
