# shellcheck shell=bash
# Where things are in Tavrina's windows, in client coordinates, and checks of what they show.

ROW=15                             # the list boxes' rows: item height 13, Noto Sans's line 15
UNIVER_INSIDE=(57 33 135 111)      # lstUniver inside its one-pixel frame: x y width height
DEPART_INSIDE=(225 33 135 111)     # lstDepart, likewise
INICIAR=(88 163)                   # the middle of "Iniciar"
ADICIONAR=(160 163)                # the middle of "Adicionar"
EDIT_INSIDE=(50 37 155 17)         # the add window's edit box, inside its frame
ADD_BUTTON=(85 74)                 # the middle of the add window's "Adicionar"

# The middle of entry N of lstUniver.
entry_point() { echo $((UNIVER_INSIDE[0] + UNIVER_INSIDE[2] / 2)) $((UNIVER_INSIDE[1] + ROW * $1 + ROW / 2)); }

seen=""  # what the last check saw, for the failure message

# lists_show SHOT WINDOW UNIVERSITY_ENTRIES DEPARTMENT_ENTRIES: the entries that hold text,
# e.g. "0 1 2"; the screenshot is kept as SHOT. Both lists must be painted: white at the bottom.
lists_show() {
    local shot univer depart list
    shot=$(e2e_shot "$1" "$2")
    for list in UNIVER_INSIDE DEPART_INSIDE; do
        local -n inside=$list
        [ "$(e2e_pixel "$shot" $((inside[0] + inside[2] - 1)) $((inside[1] + inside[3] - 1)))" = FFFFFF ] || {
            seen="the lists are not painted yet"
            return 1
        }
    done
    univer=$(e2e_ink_slots "$shot" "${UNIVER_INSIDE[@]}" "$ROW")
    depart=$(e2e_ink_slots "$shot" "${DEPART_INSIDE[@]}" "$ROW")
    seen="universities in entries [$univer], departments in entries [$depart]"
    [ "$univer" = "$3" ] && [ "$depart" = "$4" ]
}

# selected SHOT N: entry N of lstUniver has the selection's colour behind its text, at its
# right end, where no text reaches.
selected() {
    local x=$((UNIVER_INSIDE[0] + UNIVER_INSIDE[2] - 3)) y=$((UNIVER_INSIDE[1] + ROW * $2 + ROW / 2))
    [ "$(e2e_pixel "$1" "$x" "$y")" != "FFFFFF" ]
}

edit_holds_text() {
    local shot
    shot=$(e2e_shot "$1" "$2")
    [ -n "$(e2e_ink_rows "$shot" "${EDIT_INSIDE[@]}")" ]
}
