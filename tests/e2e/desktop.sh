#!/usr/bin/env bash
# What the desktop sees of a program's windows. Each carries the program's name as both parts
# of its WM_CLASS, the StartupWMClass of the program's desktop entry, so that the desktop
# groups it under that entry; each title, in WM_NAME and in _NET_WM_NAME, is exactly the
# caption of its description. Tavrina is driven from the keyboard alone: Tab and Enter or
# Space on its buttons, and the add window opens with the focus in its edit box every time.
#   desktop.sh EXECUTABLE SCREENSHOT_DIR
here=$(dirname "$0")
source "$here/x11.sh"
source "$here/tavrina-layout.sh"

program=$(basename "$1")
entry_class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/$program.desktop")
[ "$entry_class" = "$program" ] || e2e_fail "$program's desktop entry names the class '$entry_class'"

# identity WINDOW CLASS TITLE: the window's WM_CLASS and both of its titles.
identity() {
    e2e_expect "$(xprop -id "$1" -notype WM_CLASS)" "WM_CLASS = \"$2\", \"$2\"" "WM_CLASS of '$3'"
    e2e_expect "$(xprop -id "$1" -notype WM_NAME)" "WM_NAME = \"$3\"" "WM_NAME of '$3'"
    e2e_expect "$(xprop -id "$1" -notype _NET_WM_NAME)" "_NET_WM_NAME = \"$3\"" "_NET_WM_NAME of '$3'"
}

e2e_begin "$2"
case $program in
    Plosken)
        e2e_start "$1"
        win=$(e2e_window "Tela de desenhos")
        identity "$win" Plosken "Tela de desenhos"
        e2e_close "$win"
        ;;
    Murdale)
        e2e_start "$1"
        win=$(e2e_window Form1)
        identity "$win" Murdale Form1
        e2e_close "$win"
        e2e_expect "$(e2e_exit_status)" 0 "exit status"
        # The class is the program's name as the title rule reads it off the file name.
        cp "$1" "$E2E_TMP/murdale.bin"
        e2e_start "$E2E_TMP/murdale.bin"
        win=$(e2e_window Form1)
        identity "$win" murdale Form1
        e2e_close "$win"
        ;;
    Tavrina)
        e2e_start "$1"
        main=$(e2e_window Form1)
        identity "$main" Tavrina Form1

        # From lstUniver, which has the focus at start, Tab twice to "Iniciar".
        e2e_key "$main" Tab Tab Return
        e2e_until "$E2E_TIMEOUT" lists_show 01-iniciar-by-keys "$main" "0 1 2" "" ||
            e2e_fail "Tab, Tab, Enter did not press Iniciar: $seen"
        e2e_log "ok: Tab, Tab, Enter pressed Iniciar"

        e2e_key "$main" Tab space
        add=$(e2e_window AdicionaUniversidade)
        identity "$add" Tavrina AdicionaUniversidade
        e2e_type "$add" "Sorbonne"
        e2e_until "$E2E_TIMEOUT" edit_holds_text 02-typed "$add" || e2e_fail "the first keys did not reach the edit box"
        e2e_log "ok: Tab, Space opened the add window with the focus in its edit box"

        # Left with the focus on its button, closed, and opened again from the keyboard.
        e2e_key "$add" Tab
        e2e_close "$add"
        e2e_gone AdicionaUniversidade
        e2e_key "$main" space
        add=$(e2e_window AdicionaUniversidade)
        e2e_type "$add" "Sorbonne"
        e2e_until "$E2E_TIMEOUT" edit_holds_text 03-typed-again "$add" ||
            e2e_fail "opened again, the add window's edit box does not have the focus"
        e2e_key "$add" Tab Return
        e2e_gone AdicionaUniversidade
        e2e_log "ok: opened again, the focus was back in the edit box; Tab, Enter added"

        e2e_key "$main" shift+Tab space
        e2e_until "$E2E_TIMEOUT" lists_show 04-iniciar-again "$main" "0 1 2 3" "" ||
            e2e_fail "Shift+Tab, Space did not press Iniciar: $seen"
        e2e_log "ok: Shift+Tab, Space pressed Iniciar, which lists the addition"
        e2e_close "$main"
        ;;
    *) e2e_fail "no windows known for $program" ;;
esac
e2e_expect "$(e2e_exit_status)" 0 "exit status"
