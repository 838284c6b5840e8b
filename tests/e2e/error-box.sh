#!/usr/bin/env bash
# Tavrina's error box as the window manager sees it: a dialog for the main window, asking for
# no minimise or maximise box, with the stop icon and an OK button that shows no icon; its
# caption and the class of every window are the title, even the empty title of a copy named
# ".hidden". The box is brought up by Backspace in the still empty university list.
#   error-box.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
source "$(dirname "$0")/x11.sh"

prop() { xprop -id "$1" -notype "$2"; }
# How xprop shows a text property: quoted, or nothing at all for an empty one.
shown_text() { [ -n "$1" ] && printf '"%s"' "$1"; }

# The other shown window of the program: the box.
other_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null); do
        [ "$w" != "$1" ] && echo "$w" && return 0
    done
    return 1
}

# run NAME TITLE: the program copied as NAME, whose title is TITLE.
run() {
    local name=$1 title=$2 main box shot
    cp "$PROGRAM" "$E2E_TMP/$name"
    e2e_start "$E2E_TMP/$name"
    main=$(e2e_window Form1)
    e2e_expect "$(prop "$main" WM_CLASS)" "WM_CLASS = \"$title\", \"$title\"" "$name: WM_CLASS of Form1"
    e2e_key "$main" BackSpace
    e2e_until "$E2E_TIMEOUT" other_window "$main" >/dev/null || e2e_fail "$name: no error box"
    box=$(other_window "$main")
    e2e_until "$E2E_TIMEOUT" test -n "$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep ACTION)"
    e2e_expect "$(prop "$box" WM_NAME)" "WM_NAME = $(shown_text "$title")" "$name: the box's WM_NAME"
    e2e_expect "$(prop "$box" _NET_WM_NAME)" "_NET_WM_NAME = $(shown_text "$title")" "$name: the box's _NET_WM_NAME"
    e2e_expect "$(prop "$box" WM_CLASS)" "WM_CLASS = \"$title\", \"$title\"" "$name: the box's WM_CLASS"

    local type hints functions decorations actions
    type=$(prop "$box" _NET_WM_WINDOW_TYPE | sed 's/.* = //; s/,.*//')
    e2e_expect "$type" _NET_WM_WINDOW_TYPE_DIALOG "$name: the box's window type"
    e2e_expect "$(prop "$box" WM_TRANSIENT_FOR | sed 's/.*# //')" "$(printf '0x%x' "$main")" "$name: the box stands for"
    read -r _ _ _ functions decorations _ <<<"$(prop "$box" _MOTIF_WM_HINTS | tr -d ,)"
    # Motif: functions minimise 0x8, maximise 0x10; decorations minimise 0x20, maximise 0x40.
    [ $((functions & 0x18)) -eq 0 ] && [ $((decorations & 0x60)) -eq 0 ] ||
        e2e_fail "$name: the box asks for minimise or maximise ($(prop "$box" _MOTIF_WM_HINTS))"
    actions=$(prop "$box" _NET_WM_ALLOWED_ACTIONS)
    [[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || e2e_fail "$name: the box may be maximised or resized: $actions"
    e2e_log "ok: $name: a dialog of Form1 with no minimise or maximise asked, fixed in size"

    shot=$(e2e_shot "$name-box" "$box")
    e2e_frame_shot "$name-box-framed" "$box" >/dev/null
    # The stop icon is red; nothing in the box is green, as the stock arrow on OK would be
    # (a dull green: a few pixels are enough).
    local reds greens
    reds=$(convert "$shot" -fx 'r > 0.6 && g < 0.3 && b < 0.3 ? 1 : 0' -format '%[fx:mean*w*h]' info:)
    greens=$(convert "$shot" -fx 'g > r + 0.04 && g > b + 0.04 ? 1 : 0' -format '%[fx:mean*w*h]' info:)
    [ "${reds%.*}" -gt 50 ] || e2e_fail "$name: no stop icon in the box ($shot)"
    e2e_expect "${greens%.*}" 0 "$name: green pixels in the box (an icon on OK)"
    [ -n "$(e2e_ink_rows "$shot" 60 10 150 30)" ] || e2e_fail "$name: the box shows no text ($shot)"

    e2e_key "$box" Return
    e2e_until "$E2E_TIMEOUT" _e2e_unmapped "$box" || e2e_fail "$name: OK did not close the box"
    e2e_close "$main"
    e2e_expect "$(e2e_exit_status)" 0 "$name: exit status"
}

PROGRAM=$1
e2e_begin "$2"
run Tavrina Tavrina
run .hidden ""
