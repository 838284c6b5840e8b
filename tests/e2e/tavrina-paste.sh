#!/usr/bin/env bash
# Tavrina with a name of 10 MB pasted through the real clipboard: the program stays idle and
# answers, the box gives the whole name back through the clipboard, the name is added and
# listed, and the program closes with 0. The figures (CPU, RSS) are printed for the record.
#   tavrina-paste.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/tavrina-layout.sh"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"

# Ticks of CPU the program has used, and its resident memory in kB.
ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_PID/status"; }
# In a root without /proc neither can be read: the figures and the idle checks are left out.
measurable() { [ -r "/proc/$E2E_PID/stat" ]; }
# idle_check SECONDS WHEN: the program uses little of a core while nothing happens.
idle_check() {
    if ! measurable; then
        e2e_log "$2: no /proc, so CPU and RSS are not measured"
        return
    fi
    local idle
    idle=$(cpu_percent "$1")
    e2e_log "$2: idle CPU $idle % of a core, RSS $(rss_kb) kB${3:-}"
    [ "$idle" -lt 25 ] || e2e_fail "the program is busy while idle: $idle % of a core"
}
# cpu_percent SECONDS: the share of one core the program used over that time.
cpu_percent() {
    local before after
    before=$(ticks)
    sleep "$1"
    after=$(ticks)
    echo $(((after - before) * 100 / ($(getconf CLK_TCK) * $1)))
}
# The clipboard's owner stays in the foreground: its own process, ended by its id.
clip_owner=""
own_clipboard() {
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    clip_owner=$!
    e2e_until "$E2E_TIMEOUT" xclip -selection clipboard -o -t TARGETS >/dev/null || e2e_fail "xclip does not own the clipboard"
}
end_clip_owner() { [ -n "$clip_owner" ] && kill "$clip_owner" 2>/dev/null; clip_owner=""; }
# The four entries hold text. The rows are as high as the long name's line, which its Chinese
# makes 16 pixels.
four_listed() {
    local shot row=16
    shot=$(e2e_shot "$1" "$2")
    seen="universities in entries [$(e2e_ink_slots "$shot" "${UNIVER_INSIDE[@]:0:3}" $((row * 5)) "$row")]"
    [ "$seen" = "universities in entries [0 1 2 3]" ]
}

e2e_begin "$2"
name="$E2E_TMP/name.txt"
# 10 MB of mixed scripts, one line, no newline at its end.
unit='Universidade مدينة עברית 北京大学 Café 👩‍👩‍👧 🇧🇷 '
{ printf 'ZZ-'; for _ in $(seq 1 2000); do printf '%s' "$unit"; done; } >"$E2E_TMP/block"
: >"$name"
while [ "$(stat -c %s "$name")" -lt $((10 * 1024 * 1024)) ]; do cat "$E2E_TMP/block" >>"$name"; done
e2e_log "name of $(stat -c %s "$name") bytes"

e2e_start "$1"
main=$(e2e_window Form1)
e2e_click "$main" "${ADICIONAR[@]}"
add=$(e2e_window AdicionaUniversidade)
start_rss=$(measurable && rss_kb || echo unknown)
# Pasted, then copied back with Ctrl+A, Ctrl+C: the box must give back every byte. Under the
# sanitizers, 10 MB from another program sometimes comes through the toolkit as nothing (it
# gives up on a transfer that stalls), and the paste is empty, as it would be for any program
# on the toolkit; a person would paste again, and so does this test, twice at the most, saying so.
copied_back() { xclip -selection clipboard -o >"$E2E_TMP/copied.txt" 2>/dev/null && cmp -s "$name" "$E2E_TMP/copied.txt"; }
for attempt in 1 2 3; do
    own_clipboard "$name"
    e2e_key "$add" ctrl+a ctrl+v
    e2e_until 60 edit_holds_text 01-pasted "$add" || e2e_fail "the pasted name does not show in the edit box"
    sleep 1
    end_clip_owner
    e2e_key "$add" ctrl+a ctrl+c
    e2e_until 30 copied_back && break
    [ "$attempt" -lt 3 ] || e2e_fail "the name copied from the box is not the name pasted" \
        "($(stat -c %s "$E2E_TMP/copied.txt") bytes; the clipboard offers: $(xclip -selection clipboard -o -t TARGETS 2>&1 | tr '\n' ' '))"
    e2e_log "attempt $attempt: nothing came back ($(stat -c %s "$E2E_TMP/copied.txt") bytes); pasting again"
done
e2e_log "ok: pasted, then Ctrl+A, Ctrl+C give back all $(stat -c %s "$name") bytes"
idle_check 5 "with 10 MB in the box" " (before the paste $start_rss kB)"

e2e_click "$add" "${ADD_BUTTON[@]}"
e2e_gone AdicionaUniversidade
e2e_click "$main" "${INICIAR[@]}"
e2e_until "$E2E_TIMEOUT" four_listed 02-listed "$main" || e2e_fail "after Iniciar: $seen"
e2e_log "ok: the button answers and the name is listed at the end"
idle_check 3 "listed"

end_clip_owner
e2e_close "$main"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the main window"
