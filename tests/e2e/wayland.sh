# shellcheck shell=bash
# End-to-end harness on Wayland: runs a real program under weston's headless backend, as its
# own compositor, with the module wayland/e2e-input.c as the seat that clicks and as the eyes
# that list the toplevels with their titles and geometry, copy what they show and close them.
# Builds on x11.sh for starting the program, waiting, and reading pixels.
#
#   source "$(dirname "$0")/wayland.sh"
#   wl_begin "$OUT_DIR"                      # weston on a socket of its own; all torn down at exit
#   e2e_start ./bin/Plosken                  # the program, on Wayland
#   read -r x y w h <<<"$(wl_window "Tela de desenhos")"   # waits for it; where its client area is
#   wl_click "$x" "$y" 440 410               # a left click, at client coordinates of that window
#   shot=$(wl_shot 01-start "$x" "$y" "$w" "$h")   # OUT_DIR/01-start.png, the client area
#   wl_close "Tela de desenhos"              # as the window's close box would
#
# Needs weston, qt6-wayland, and the module built (its path in E2E_WESTON_MODULE).
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

_wl_weston=""

_wl_cleanup() {
    [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null || true
    _e2e_stop "$_e2e_watcher" "$_wl_weston"
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    return 0
}

wl_begin() {
    command -v weston >/dev/null || e2e_fail "weston is not installed"
    [ -f "${E2E_WESTON_MODULE:-}" ] || e2e_fail "the weston module is not built (E2E_WESTON_MODULE)"
    e2e_prepare "$1" _wl_cleanup
    mkdir "$E2E_TMP/control"
    export XDG_RUNTIME_DIR="$E2E_TMP"
    E2E_WESTON_CONTROL="$E2E_TMP/control" weston --backend=headless-backend.so --use-pixman \
        --width=1024 --height=768 --socket=wayland-e2e --idle-time=0 --modules="$E2E_WESTON_MODULE" \
        --log="$E2E_OUT/weston.log" >/dev/null 2>&1 &
    _wl_weston=$!
    e2e_until "$E2E_TIMEOUT" test -p "$E2E_TMP/control/commands" -a -S "$E2E_TMP/wayland-e2e" ||
        e2e_fail "weston did not start (see weston.log)"
    # The program gets Wayland alone. Without decorations of its own, the toolkit's window is
    # its client area and nothing else, so that titles, sizes and clicks read exactly.
    unset DISPLAY
    export WAYLAND_DISPLAY=wayland-e2e QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1
    e2e_log "weston headless on $WAYLAND_DISPLAY"
}

# wl_command VERB ARGS... : sends a command to the module, prints its answer.
wl_command() {
    # Numbered in a file: commands are sent from subshells too.
    local n
    n=$(($(cat "$E2E_TMP/count" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$E2E_TMP/count"
    local answer="$E2E_TMP/control/$n"
    echo "$n $*" >"$E2E_TMP/control/commands"
    e2e_until "$E2E_TIMEOUT" test -e "$answer" || e2e_fail "weston did not answer '$*'"
    cat "$answer"
}

# wl_window TITLE : waits for a shown toplevel of exactly that title; prints "x y width height".
wl_window() {
    local found
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until found=$(wl_command windows | awk -v t="$1" '{ title = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", title) }
            title == t { print $1, $2, $3, $4; exit }') && [ -n "$found" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no window '$1' appeared"
        [ -z "$E2E_PID" ] || kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before showing '$1'"
        sleep 0.1
    done
    echo "$found"
}

# wl_click WINDOW_X WINDOW_Y X Y : a left click at (X, Y) of the client area at that place.
wl_click() {
    [ "$(wl_command click $(($1 + $3)) $(($2 + $4)))" = ok ] || e2e_fail "the click at ($3, $4) failed"
}

# wl_shot NAME X Y W H : OUT_DIR/NAME.png, what the window shows there.
wl_shot() {
    local file="$E2E_OUT/$1.png"
    local answer
    answer=$(wl_command shot "$2" "$3" "$4" "$5" "$E2E_TMP/shot.ppm")
    [ "$answer" = ok ] || e2e_fail "screenshot $1 failed: $answer"
    convert "$E2E_TMP/shot.ppm" "$file" || e2e_fail "screenshot $1 could not be converted"
    echo "$file"
}

# Asks again while the window is still shown, as x11.sh's e2e_close does.
wl_close() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) asked
    while _wl_shown "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "window '$1' did not close"
        [ "$(wl_command close "$1")" = ok ] || break
        asked=$SECONDS
        while [ $((SECONDS - asked)) -lt 3 ] && _wl_shown "$1"; do sleep 0.1; done
    done
}
_wl_shown() {
    wl_command windows | awk -v t="$1" '{ sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "") } $0 == t { found = 1 } END { exit !found }'
}
