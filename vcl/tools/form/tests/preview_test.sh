#!/usr/bin/env bash
# vcl-form preview on an X display with a window manager, on a copy of Plosken's description:
# a click on "Mover" prints its handler's line; a save by renaming a new file over the old
# rebuilds the window, in its place, with the new caption shown to the window manager within a
# second, also when the old file is renamed away first; a broken save keeps the window, with the message on standard error and in the
# window, until the next good save, or until the file that could not be read is back as it was;
# the band breaks a word too long for a line; closing ends with 0. Murdale's button, bound to nothing,
# prints nothing.
#   preview_test.sh VCL_FORM SOURCE_DIR OUT_DIR
set -euo pipefail
vcl_form=$1 src=$2
source "$src/tests/e2e/x11.sh"
e2e_begin "$3"
edit=$E2E_TMP/edit
mkdir -p "$edit"

# preview FORM : the preview of a copy in edit/, its standard output in program.log and its
# standard error in stderr.log.
preview() {
    cp "$src/$1" "$edit/"
    form=$edit/$(basename "$1")
    printf 'exec %q preview %q 2>%q\n' "$vcl_form" "$form" "$E2E_OUT/stderr.log" >"$E2E_TMP/run"
    chmod +x "$E2E_TMP/run"
    e2e_start "$E2E_TMP/run"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A save as many editors make it: a new file beside the old, renamed over it.
save_by_rename() { sed "$1" "$form" >"$edit/.new" && mv "$edit/.new" "$form"; }
# A save in place: the same file, written over.
save_in_place() { sed "$1" "$form" >"$edit/.new" && cat "$edit/.new" >"$form"; }
# A save as some editors make it: the old file renamed away as a backup, and a moment later the
# new one written under the name.
save_after_backup() {
    sed "$1" "$form" >"$edit/.new" && mv "$form" "$form~"
    sleep 0.3
    cat "$edit/.new" >"$form"
}

# within MS COMMAND... : the command succeeds within that many milliseconds.
within() {
    local deadline=$(($(now_ms) + $1))
    shift
    until "$@" 2>/dev/null; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

client_place() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }
clicks() { grep -cxF "frmDesenho.btnMover.OnClick -> btnMoverClick" "$E2E_OUT/program.log" || true; }
has_clicks() { [ "$(clicks)" = "$1" ]; }
lines_of_stderr() { wc -l <"$E2E_OUT/stderr.log"; }
banner_shown() { [ "$(e2e_pixel "$(e2e_shot banner "$1")" 2 2)" = B00020 ]; }
banner_gone() { ! banner_shown "$1"; }

preview drawing/UDesenha.form
win=$(e2e_window "Tela de desenhos")
place=$(client_place "$win")
# "Mover" spans 432,399 to 506,423.
e2e_click "$win" 469 411
e2e_until 5 has_clicks 1 || e2e_fail "a click on Mover printed $(clicks) handler lines"
e2e_log "ok: a click on Mover printed its handler's line"

sent=$(now_ms)
save_by_rename 's/Caption = "Tela de desenhos"/Caption = "Tela nova"/'
within 1000 e2e_shown "Tela nova" || e2e_fail "no window 'Tela nova' a second after the save"
e2e_log "ok: the new caption shown to the window manager $(($(now_ms) - sent)) ms after a save by rename"
win=$(e2e_window "Tela nova")
e2e_gone "Tela de desenhos"
e2e_expect "$(client_place "$win")" "$place" "the rebuilt window's place on the screen"
e2e_click "$win" 469 411
e2e_until 5 has_clicks 2 || e2e_fail "a click on the rebuilt window's Mover printed no line"
e2e_log "ok: the rebuilt window's Mover prints its line"

save_in_place 's/Caption = "Tela nova"/Caption = "Tela quebrada"/; s/TabOrder = 0/TabOrder = zero/'
e2e_until 5 banner_shown "$win" || e2e_fail "the broken save shows no message in the window"
e2e_shot 02-broken "$win" >/dev/null
e2e_expect "$(cat "$E2E_OUT/stderr.log")" \
    "$form:23:16: property 'TabOrder' of 'btnMover' must be an integer from 0 to 32767" "message of the broken save"
e2e_shown "Tela nova" || e2e_fail "the window went with the broken save"
e2e_log "ok: the broken save kept the window and shows why"

sent=$(now_ms)
save_after_backup 's/TabOrder = zero/TabOrder = 0/'
within 1000 e2e_shown "Tela quebrada" || e2e_fail "the next good save did not rebuild the window"
win=$(e2e_window "Tela quebrada")
e2e_until 5 banner_gone "$win" || e2e_fail "the message stayed after a good save"
e2e_shot 03-recovered "$win" >/dev/null
e2e_expect "$(lines_of_stderr)" 1 "lines on standard error after the good save"
e2e_log "ok: the next good save, after a backup, rebuilt the window without the message, $(($(now_ms) - sent)) ms after it began"

# The band's height: the rows from the top whose first pixel is the band's red.
band_height() {
    convert "$1" -crop 1x1000+2+0 +repage txt:- | awk 'NR > 1 && !done && /#B00020/ {n++; next} NR > 1 {done = 1} END {print n + 0}'
}
# The colours in the band's last 5 columns, its margin: the red alone when no text is cut there.
right_margin_colours() {
    local w
    w=$(identify -format %w "$1")
    convert "$1" -crop "5x$2+$((w - 5))+0" +repage -format %k info:
}

# A file that cannot be read, then the same good file back: the band goes, though the text is the
# one the window already shows.
mv "$form" "$form.kept" && mkdir "$form"
e2e_until 5 banner_shown "$win" || e2e_fail "a directory in the file's place shows no message"
rmdir "$form" && mv "$form.kept" "$form"
e2e_until 5 banner_gone "$win" || e2e_fail "the message stayed once the same good file was back"
e2e_log "ok: the band went when the file that could not be read came back as it was"

# A message with a word too long for a line: the band breaks the word, and shows all of it.
long=$(printf 'W%.0s' $(seq 150))
save_by_rename "s/^  Color = clBtnFace/  $long = 1\n  Color = clBtnFace/"
e2e_until 5 banner_shown "$win" || e2e_fail "the save with a long name shows no message"
shot=$(e2e_shot 04-long-word "$win")
height=$(band_height "$shot")
[ "$height" -gt 60 ] || e2e_fail "the band is $height pixels high: the long word is not broken over lines"
e2e_expect "$(right_margin_colours "$shot" "$height")" 1 "colours in the band's right margin"
save_by_rename "/^  $long = 1\$/d"
e2e_until 5 banner_gone "$win" || e2e_fail "the message stayed after the good save"
e2e_log "ok: a long word broke over $height pixels of band, within its margins"

e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the preview"

preview blank/Unit1.form
win=$(e2e_window Form1)
e2e_click "$win" 165 116
e2e_key "$win" space
sleep 0.5
e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing Murdale's preview"
e2e_expect "$(cat "$E2E_OUT/program.log")" "" "what Murdale's button printed"
