#!/usr/bin/env bash
# Long names in Tavrina's add window, edited as a person does, with real keys and clicks: each
# row below puts a name in the edit box through the clipboard, with the cursor in its middle,
# does what a user does (select all by focus, by a triple click or by keys, then type, cut,
# copy or undo; move and delete by word; type right-to-left text; hold a key), and reads the
# outcome back as a user would: what Ctrl+A, Ctrl+C then copies, what a middle click elsewhere
# pastes, where the cursor is drawn. The toolkit's own line edit, in a window laid out as the
# add window (E2E_LINE_EDIT, lineedit/LineEditWindow.cpp), goes through the rows first with
# names of 20,000 characters: what the rows expect is what it does. Then the box, with the
# same names, and with names of 10 MB.
#   tavrina-long-name.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/tavrina-layout.sh"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"
line_program=${E2E_LINE_EDIT:-}
[ -x "$line_program" ] || e2e_fail "E2E_LINE_EDIT does not name the line edit's window program"

# In both windows: the edit box's middle, and (in the line edit's window) a second line edit
# right of the button, the place elsewhere that a middle click pastes into.
EDIT_MIDDLE=($((EDIT_INSIDE[0] + EDIT_INSIDE[2] / 2)) $((EDIT_INSIDE[1] + EDIT_INSIDE[3] / 2)))
ELSEWHERE=(185 74)

# The rows: what the user does, the name put in the box (see write_names), then steps done in
# order. Steps act (key:K[,K...], type:TEXT, triple, menu:MNEMONIC, stale-primary,
# middle-elsewhere, hold:KEY:PRESSES) or read back and compare with an expected text (box=E:
# what Ctrl+A, Ctrl+C then copies; clip=E: the clipboard now; primary=E: the X primary
# selection now; elsewhere=E: what the middle click pasted there). The expected texts are
# made by expect_texts.
ROWS=(
    "focus by Tab and Shift+Tab, then X|url|key:Tab key:shift+Tab type:X box=X key:ctrl+z box=url"
    "triple click, then X|url|triple type:X box=X"
    "select all and type, undone|url|key:ctrl+a type:X key:ctrl+z box=url"
    "paste over a selection, undone|url|key:shift+Home key:ctrl+v key:ctrl+z box=url"
    "context menu Copy|url|key:ctrl+a menu:c clip=url"
    "context menu Cut|url|key:ctrl+a menu:t clip=url type:Z box=Z"
    "primary selection|url|stale-primary key:ctrl+a primary=url middle-elsewhere elsewhere=url"
    "Ctrl+Left at the end of a long word|url|key:ctrl+Left type:| box=url-start"
    "Ctrl+Backspace at the end of a long word|url|key:ctrl+BackSpace box=url-cut"
    "Ctrl+Backspace over a selection to the start|url|key:shift+Home key:ctrl+BackSpace box=from-middle"
    "Ctrl+Delete over a selection to the start|url|key:shift+Home key:ctrl+Delete box=from-word"
    "a Hebrew word before all the text|url|key:Home type:שלום key:Left,Left type:| box=hebrew-start"
    "a Hebrew word in the middle|url|type:שלום key:Left,Left type:| box=hebrew-middle"
    "a Hebrew word after a long run of digits|digits|type:שלום key:Left,Left type:| box=hebrew-digits"
    "Right held|url|hold:Right:160"
    "Ctrl+Right held|url|hold:ctrl+Right:40"
)
# The names, each in two parts, cut where the cursor goes: WORDS times "palavra " and then
# url-first: an address whose last part (after its slash) is one word of 400 letters and
#   digits, longer than any margin the box keeps; url-second: as many times " palavra";
# digits-first: 1,100 characters of digits and blanks, which have no direction of their own;
#   digits-second: WORDS times "palavra ". The line's first letter is its first: it runs left
#   to right, and a Hebrew word typed at the cursor is the first letter after the digits.
# write_names DIR WORDS
URL_HEAD="https://exemplo.org/"
URL_WORD=$(for _ in $(seq 1 40); do printf 'palavra%03d' "$_"; done | cut -c1-400)
write_names() {
    mkdir -p "$1"
    awk -v n="$2" -v url="$URL_HEAD$URL_WORD" 'BEGIN { for (i = 0; i < n; i++) printf "palavra "; printf "%s", url }' >"$1/url-first"
    awk -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf " palavra" }' >"$1/url-second"
    awk -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "palavra "; for (i = 0; i < 100; i++) printf " 0123456789" }' >"$1/digits-first"
    awk -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "palavra " }' >"$1/digits-second"
}
# expect_texts DIR: the texts the rows expect, from the parts of the names.
expect_texts() {
    local d=$1
    cat "$d/url-first" "$d/url-second" >"$d/url"
    printf X >"$d/X"
    printf Z >"$d/Z"
    # Ctrl+Left, then "|": at the start of the address's last word.
    { head -c -400 "$d/url-first"; printf '|%s' "$URL_WORD"; cat "$d/url-second"; } >"$d/url-start"
    { head -c -400 "$d/url-first"; cat "$d/url-second"; } >"$d/url-cut"
    # With a selection from the middle to the start, the line edit first moves the cursor by a
    # word (back: nowhere; forward: past the first "palavra "), then deletes from the anchor.
    cp "$d/url-second" "$d/from-middle"
    { printf 'palavra '; cat "$d/url-second"; } >"$d/from-word"
    # A Hebrew word before all the text makes the line right to left, and Left then moves on
    # through the text; elsewhere the line stays left to right, and Left moves back in the word.
    { printf 'שלום'; head -c 2 "$d/url-first"; printf '|'; tail -c +3 "$d/url-first"; cat "$d/url-second"; } >"$d/hebrew-start"
    { cat "$d/url-first"; printf 'של|ום'; cat "$d/url-second"; } >"$d/hebrew-middle"
    { cat "$d/digits-first"; printf 'של|ום'; cat "$d/digits-second"; } >"$d/hebrew-digits"
}

# The clipboard's and primary selection's owners: xclip, each in a process of its own, ended
# by its id. offer SELECTION FILE: owned for one paste; served: that paste is done.
offer_pid=""
offer() {
    rm -f "$E2E_TMP/served"
    (
        xclip -quiet -loops 1 -selection "$1" -i "$2" >/dev/null 2>&1 &
        echo $! >"$E2E_TMP/offer.pid"
        wait $! || true
        : >"$E2E_TMP/served"
    ) &
    e2e_until "$E2E_TIMEOUT" test -s "$E2E_TMP/offer.pid"
    offer_pid=$(cat "$E2E_TMP/offer.pid")
    rm -f "$E2E_TMP/offer.pid"
}
served() {
    e2e_until "$1" test -e "$E2E_TMP/served" || e2e_fail "the paste of $(stat -c %s "$2") bytes was not taken"
    offer_pid=""
}
stale_pid=""
own_stale_primary() {
    end_owners
    printf 'stale' | xclip -quiet -selection primary -i >/dev/null 2>&1 &
    stale_pid=$!
    e2e_until "$E2E_TIMEOUT" selection_is primary "$E2E_TMP/stale" || e2e_fail "xclip does not own the primary selection"
}
end_owners() {
    local pid
    for pid in $offer_pid $stale_pid; do kill "$pid" 2>/dev/null || true; done
    offer_pid=""
    stale_pid=""
}

# selection_is SELECTION FILE: the selection holds exactly that file's bytes.
selection_is() {
    xclip -selection "$1" -o >"$E2E_TMP/read" 2>/dev/null && cmp -s "$E2E_TMP/read" "$2"
}
# compare WHAT SELECTION FILE SECONDS: waits for the selection to hold the file, else fails
# saying how it differs.
compare() {
    local what=$1
    e2e_until "$4" selection_is "$2" "$3" && return
    local got want
    got=$(stat -c %s "$E2E_TMP/read") want=$(stat -c %s "$3")
    e2e_fail "$row_name, $target_name, $size_name: $what holds $got bytes ($(head -c 40 "$E2E_TMP/read")…$(tail -c 40 "$E2E_TMP/read")), not the $want of '$(basename "$3")' ($(cmp "$E2E_TMP/read" "$3" 2>&1 | head -n 1))"
}

# put_name WINDOW PARTS SECONDS: the window's edit box holds the name with the cursor between
# its parts (PARTS-first, PARTS-second): the second pasted over whatever the box held, then Home
# and the first pasted before it.
put_name() {
    local win=$1 parts=$2 wait=$3
    e2e_click "$win" "${EDIT_MIDDLE[@]}"
    offer clipboard "$parts-second"
    e2e_key "$win" ctrl+a ctrl+v
    served "$wait" "$parts-second"
    offer clipboard "$parts-first"
    e2e_key "$win" Home ctrl+v
    served "$wait" "$parts-first"
}

# The column of the cursor in a shot of the edit box, counted from the box's inside: the one
# whose ink starts highest, two rows or more above any glyph's (the cursor is as high as the
# line, and drawn inverted where it crosses a glyph, so its top is what shows it). Empty while
# the cursor blinks off.
cursor_column() {
    convert "$1" -crop "${EDIT_INSIDE[2]}x${EDIT_INSIDE[3]}+${EDIT_INSIDE[0]}+${EDIT_INSIDE[1]}" +repage \
        -colorspace Gray -depth 8 txt:- |
        awk 'NR > 1 {
            split($1, at, /[,:]/); x = at[1] + 0; y = at[2] + 0
            v = $NF; gsub(/[^0-9.]/, "", v); v += 0
            if (v < 100 && (!(x in top) || y < top[x])) top[x] = y
        } END {
            best = -1
            for (x in top) if (best < 0 || top[x] < top[best]) best = x
            if (best < 0) exit
            for (x in top) if (x != best && top[x] < top[best] + 2) exit
            print best
        }'
}
# cursor_seen WINDOW NAME: a shot with one cursor drawn; its column in $column.
column=""
cursor_seen() {
    local shot
    shot=$(e2e_shot "$2" "$1")
    column=$(cursor_column "$shot")
    [[ $column =~ ^[0-9]+$ ]]
}
# hold WINDOW KEY PRESSES: the key pressed as auto-repeat would, checking after every 8th
# press, once the cursor has reached it, that the cursor is drawn at the box's right edge (a
# view that jumped would put it near the left edge, a good 20 presses away).
hold() {
    local win=$1 key=$2 presses=$3 pressed=0 edge=$((EDIT_INSIDE[2] - 6)) reached=""
    e2e_activate "$win"
    while [ "$pressed" -lt "$presses" ]; do
        xdotool key --clearmodifiers --delay 10 --repeat 8 "$key"
        pressed=$((pressed + 8))
        e2e_until 3 cursor_seen "$win" "held-$target_name-$size_name-$key" ||
            e2e_fail "$row_name, $target_name, $size_name: no cursor drawn after $pressed presses"
        if [ "$column" -ge "$edge" ]; then
            reached=${reached:-$pressed}
        elif [ -n "$reached" ]; then
            e2e_fail "$row_name, $target_name, $size_name: after $pressed presses the cursor is drawn at $column, not at the right edge (from $edge) where it was after $reached"
        fi
    done
    [ -n "$reached" ] || e2e_fail "$row_name, $target_name, $size_name: the cursor never reached the right edge (last at $column)"
    e2e_log "ok: $row_name, $target_name, $size_name: the cursor stays at the right edge from press $reached on"
}

# step WINDOW DIR STEP: one step of a row.
step() {
    local win=$1 dir=$2 s=$3 long=$4
    case "$s" in
    key:*)
        local keys
        IFS=, read -r -a keys <<<"${s#key:}"
        e2e_key "$win" "${keys[@]}"
        ;;
    type:*) e2e_type "$win" "${s#type:}" ;;
    triple)
        e2e_activate "$win"
        xdotool mousemove 0 0
        xdotool mousemove --sync --window "$win" "${EDIT_MIDDLE[@]}" click --repeat 3 --delay 60 1
        ;;
    menu:*)
        e2e_activate "$win"
        local before
        before=$(shown_windows)
        xdotool mousemove 0 0
        xdotool mousemove --sync --window "$win" "${EDIT_MIDDLE[@]}" click 3
        e2e_until "$E2E_TIMEOUT" more_shown "$before" || e2e_fail "$row_name: no context menu"
        xdotool key "${s#menu:}"
        ;;
    stale-primary) own_stale_primary ;;
    middle-elsewhere)
        xdotool mousemove 0 0
        xdotool mousemove --sync --window "$line" "${ELSEWHERE[@]}" click 2
        ;;
    hold:*)
        local keys=${s#hold:}
        hold "$win" "${keys%%:*}" "${keys##*:}"
        ;;
    box=*)
        e2e_key "$win" ctrl+a ctrl+c
        compare "the box" clipboard "$dir/${s#box=}" "$long"
        ;;
    clip=*) compare "the clipboard" clipboard "$dir/${s#clip=}" "$long" ;;
    primary=*) compare "the primary selection" primary "$dir/${s#primary=}" "$long" ;;
    elsewhere=*)
        e2e_click "$line" "${ELSEWHERE[@]}"
        e2e_key "$line" ctrl+a ctrl+c
        compare "the line edit elsewhere" clipboard "$dir/${s#elsewhere=}" "$long"
        e2e_key "$line" ctrl+a Delete
        ;;
    *) e2e_fail "unknown step '$s'" ;;
    esac
}
# How many windows of the program are shown; more_shown N: more than N (a popup, the menu).
shown_windows() { xdotool search --onlyvisible --class "$target_class" 2>/dev/null | wc -l; }
more_shown() { [ "$(shown_windows)" -gt "$1" ]; }

# run_rows WINDOW DIR SECONDS ROW_NAMES...: each row of ROWS named, on that window.
run_rows() {
    local win=$1 dir=$2 long=$3 started
    shift 3
    local entry wanted
    for wanted in "$@"; do
        for entry in "${ROWS[@]}"; do
            local parts steps s
            IFS='|' read -r row_name parts steps <<<"$entry"
            [ "$row_name" = "$wanted" ] || continue
            started=$SECONDS
            put_name "$win" "$dir/$parts" "$long"
            for s in $steps; do step "$win" "$dir" "$s" "$long"; done
            shots=$((shots + 1))
            e2e_shot "$(printf '%02d' "$shots")-$target_name-$size_name" "$win" >/dev/null
            e2e_log "ok: $row_name, $target_name, $size_name ($((SECONDS - started)) s)"
            end_owners
        done
    done
}

e2e_begin "$2"
"$line_program" >"$E2E_OUT/line-edit.log" 2>&1 &
line_pid=$!
trap 'end_owners; kill "$line_pid" 2>/dev/null; _e2e_cleanup' EXIT
# Hebrew in the keyboard's second group, so that xdotool types its letters with keys there,
# rather than rebinding a spare key for each, which a program sometimes reads too late.
# (setxkbmap comes with the X server's own packages.)
setxkbmap -layout us,il || e2e_fail "setxkbmap could not add the Hebrew layout"
line=$(e2e_window LineEdit)
printf stale >"$E2E_TMP/stale"
shots=0
row_names=()
for entry in "${ROWS[@]}"; do row_names+=("${entry%%|*}"); done

small="$E2E_TMP/small"
write_names "$small" 1250
expect_texts "$small"
size_name="20,000 characters"
target_name="the line edit" target_class=LineEditWindow
run_rows "$line" "$small" 10 "${row_names[@]}"

e2e_start "$1"
main=$(e2e_window Form1)
e2e_click "$main" "${ADICIONAR[@]}"
add=$(e2e_window AdicionaUniversidade)
target_name="the box" target_class=Tavrina
run_rows "$add" "$small" 10 "${row_names[@]}"

big="$E2E_TMP/big"
write_names "$big" 655360
expect_texts "$big"
size_name="10 MB"
run_rows "$add" "$big" 60 "${row_names[@]}"

end_owners
e2e_close "$add"
e2e_close "$main"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the main window"
