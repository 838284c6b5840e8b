#!/usr/bin/env bash
# vcl-form design on an X display with a window manager, on a copy of Tavrina's main window, as
# a person uses it: dragging "Iniciar" 16 pixels right and 8 down changes exactly its Left and
# Top lines, and Ctrl+Z brings the file back byte for byte, Ctrl+Shift+Z the move again; a click
# selects without changing anything, Tab goes on in tab order, arrows move by 1 pixel and
# Shift+arrows resize; a handle resizes; a resized frame sets the client size; an editor's save
# is read in, and the next change keeps it; the file keeps its mode; no handler runs.
#   design_test.sh VCL_FORM SOURCE_DIR OUT_DIR
set -euo pipefail
vcl_form=$1 src=$2
source "$src/tests/e2e/x11.sh"
e2e_begin "$3"
edit=$E2E_TMP/edit
mkdir -p "$edit"
form=$edit/Unit1.form
original=$E2E_TMP/Unit1.original
cp "$src/catalog/ui/Unit1.form" "$form"
cp "$form" "$original"
chmod 640 "$form"
printf 'exec %q design %q 2>%q\n' "$vcl_form" "$form" "$E2E_OUT/stderr.log" >"$E2E_TMP/run"
chmod +x "$E2E_TMP/run"
e2e_start "$E2E_TMP/run"
win=$(e2e_window Form1)

# The file's differences from the original, as diff prints them.
changes() { diff "$original" "$form" || true; }
changed_to() { [ "$(changes)" = "$1" ]; }
same_as() { cmp -s "$1" "$form"; }
# expect_changes WHAT EXPECTED : the file comes to differ from the original by exactly that.
expect_changes() {
    e2e_until 5 changed_to "$2" || e2e_fail "$1: the file differs by
$(changes)
and not by
$2"
    e2e_log "ok: $1"
}
expect_original() {
    e2e_until 5 same_as "$original" || e2e_fail "$1: the file is not the original byte for byte:
$(changes)"
    e2e_log "ok: $1"
}
# drag WINDOW X Y DX DY : the left button pressed there, moved in steps, released DX, DY away.
drag() {
    xdotool mousemove 0 0
    xdotool mousemove --sync --window "$1" "$2" "$3" mousedown 1
    local step
    for step in 1 2 3 4; do
        sleep 0.05
        xdotool mousemove --window "$1" $(($2 + $4 * step / 4)) $(($3 + $5 * step / 4))
    done
    sleep 0.1
    xdotool mouseup 1
}

# "Iniciar" spans 56,151 to 120,175.
moved="49,50c49,50
<     Left = 56
<     Top = 151
---
>     Left = 72
>     Top = 159"
drag "$win" 88 163 16 8
expect_changes "the drag of Iniciar changed its Left and Top lines alone" "$moved"
e2e_shot 01-dragged "$win" >/dev/null
e2e_expect "$(stat -c %a "$form")" 640 "the file's mode after a save"
e2e_key "$win" ctrl+z
expect_original "Ctrl+Z brought the file back"
e2e_key "$win" ctrl+shift+z
expect_changes "Ctrl+Shift+Z moved it again" "$moved"
e2e_key "$win" ctrl+z
expect_original "and Ctrl+Z undid it again"

# A click selects, and changes nothing; a click on a list box runs none of its handlers.
e2e_click "$win" 88 163
e2e_click "$win" 120 80
sleep 0.3
same_as "$original" || e2e_fail "a click changed the file: $(changes)"
e2e_click "$win" 88 163
e2e_key "$win" Right Right Right shift+Down
keyed="49c49
<     Left = 56
---
>     Left = 59
52c52
<     Height = 25
---
>     Height = 26"
expect_changes "three Rights and a Shift+Down" "$keyed"
e2e_shot 02-keys "$win" >/dev/null
e2e_key "$win" Tab Left
expect_changes "Tab went on to Adicionar, and Left moved it" "$keyed
58c58
<     Left = 128
---
>     Left = 127"
e2e_key "$win" ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
expect_original "five Ctrl+Z undid the five steps"

# Adicionar (128,151 to 192,175) selected, its bottom right handle dragged 10 right, 5 down.
e2e_click "$win" 160 163
drag "$win" 193 176 10 5
expect_changes "the handle resized Adicionar" "60,61c60,61
<     Width = 65
<     Height = 25
---
>     Width = 75
>     Height = 30"
e2e_shot 03-handle "$win" >/dev/null
e2e_key "$win" ctrl+z
expect_original "Ctrl+Z undid the resize"

# The frame resized: the client size follows.
xdotool windowsize "$win" 450 220
expect_changes "a resized frame set the client size" "5,6c5,6
<   ClientHeight = 202
<   ClientWidth = 423
---
>   ClientHeight = 220
>   ClientWidth = 450"
e2e_key "$win" ctrl+z
expect_original "Ctrl+Z put the client size back"

# An editor's save, by a new file renamed over the old: read in, and kept by the next change.
sed 's/Caption = "Form1"/Caption = "Form9"/' "$form" >"$edit/.new" && mv "$edit/.new" "$form"
chmod 640 "$form"
win=$(e2e_window Form9)
e2e_click "$win" 88 163
e2e_key "$win" Down
expect_changes "the next change kept the editor's" "4c4
<   Caption = \"Form1\"
---
>   Caption = \"Form9\"
50c50
<     Top = 151
---
>     Top = 152"

e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the designer"
e2e_expect "$(grep -c OnClick "$E2E_OUT/program.log" || true)" 0 "handlers printed for clicks"
e2e_expect "$(cat "$E2E_OUT/stderr.log")" "" "standard error"
