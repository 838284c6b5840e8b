# shellcheck shell=bash
# End-to-end harness: runs a real program on its own X display, with a window manager, and
# drives it the way a person does: finds its windows by title, clicks at client coordinates,
# types, takes screenshots, and reads pixels out of them.
#
# Source it from a bash test script:
#
#   source "$(dirname "$0")/x11.sh"
#   e2e_begin "$OUT_DIR"                     # Xvfb on a free display + openbox; screenshots go
#                                            # to OUT_DIR, emptied first; all is torn down on exit
#   e2e_start ./bin/Plosken                  # the program, in the background (no arguments)
#   "$E2E_TMP"                               # a private folder for the run, removed at exit
#   win=$(e2e_window "Tela de desenhos")     # waits for a shown window of exactly that title
#   e2e_click "$win" 440 410                 # a left click, x and y in the window's client area
#   e2e_type "$win" "text"                   # activates the window, types into its focus
#   e2e_key "$win" BackSpace                 # activates the window, presses keys (xdotool names)
#   shot=$(e2e_shot 02-click "$win")         # OUT_DIR/02-click.png: the window's client area
#   e2e_shot desktop                         # ... of the whole screen
#   e2e_frame_shot name "$win"               # ... of the window with its title bar and frame
#   e2e_pixel "$shot" 10 20                  # prints the colour there, as RRGGBB
#   e2e_ink_rows "$shot" X Y W H             # prints the rows (from 0) of that area holding
#                                            # pixels much darker than its lightest one: text
#   e2e_ink_slots "$shot" X Y W H 13         # the same, as rows of a list of 13-pixel entries
#   e2e_until 10 some_check args...          # retries a check until it passes or 10 s go by
#   e2e_gone "AdicionaUniversidade"          # waits until no window of that title is shown
#   e2e_close "$win"                         # closes the window through the window manager
#   status=$(e2e_exit_status)                # waits for the program to end; prints its status
#   e2e_expect "$status" 0 "exit status"     # or e2e_fail "why"; both end the script with 1
#
# Every wait has a deadline (E2E_TIMEOUT seconds, 20 by default), so a loaded machine only
# makes a run slower. Screen: E2E_SCREEN, 1024x768x24 by default. Needs Xvfb, openbox, xdotool,
# x11-utils (xprop, xwininfo, xdpyinfo) and ImageMagick's import and convert.

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-20}
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}
E2E_OUT=""
E2E_PID=""
_e2e_watcher=""
_e2e_xvfb=""
_e2e_wm=""
E2E_TMP=""

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

e2e_fail() {
    e2e_log "FAILED: $*"
    [ -n "$E2E_OUT" ] && e2e_log "screenshots: $E2E_OUT"
    exit 1
}

# e2e_expect ACTUAL EXPECTED WHAT
e2e_expect() {
    [ "$1" = "$2" ] || e2e_fail "$3: expected '$2', got '$1'"
    e2e_log "ok: $3 = '$1'"
}

_e2e_cleanup() {
    [ -n "$E2E_PID" ] && kill "$E2E_PID" 2>/dev/null || true
    _e2e_stop "$_e2e_watcher" "$_e2e_wm" "$_e2e_xvfb"
    [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
    return 0
}

# e2e_until SECONDS COMMAND... : runs the command until it succeeds; fails after the deadline.
e2e_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

_e2e_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# e2e_prepare OUT_DIR CLEANUP: OUT_DIR emptied for the run's screenshots and logs, a private
# E2E_TMP, and CLEANUP run at exit. The tools read titles and text as UTF-8 whatever locale
# the suite was started with (none, on a fresh machine); so do the programs, unless a test
# starts them with a locale of its own.
e2e_prepare() {
    export LC_ALL=C.UTF-8
    E2E_OUT=$1
    rm -rf "$E2E_OUT"
    mkdir -p "$E2E_OUT"
    E2E_TMP=$(mktemp -d)
    chmod 700 "$E2E_TMP"
    trap "$2" EXIT
}

e2e_begin() {
    for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
    done
    e2e_prepare "$1" _e2e_cleanup

    # A few attempts, in case a display is not ready on a loaded machine.
    local attempt
    for attempt in 1 2 3; do
        _e2e_start_display && _e2e_start_wm && break
        [ "$attempt" -lt 3 ] || e2e_fail "no display with a window manager (see xvfb.log, openbox.log)"
        e2e_log "display not ready, trying another"
        _e2e_stop "$_e2e_wm" "$_e2e_xvfb"
        _e2e_wm=""
        _e2e_xvfb=""
    done
    # The program gets the desktop a user has, not a test platform.
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR="$E2E_TMP"
    e2e_log "display $DISPLAY with openbox"
}

_e2e_stop() {
    local pid
    for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
    for pid in "$@"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
}

# Xvfb picks a free display itself and writes its number once it accepts connections. Without
# -noreset it would reset as its first client leaves, and refuse the next one meanwhile.
_e2e_start_display() {
    rm -f "$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset 3>"$E2E_TMP/display" 2>>"$E2E_OUT/xvfb.log" &
    _e2e_xvfb=$!
    e2e_until "$E2E_TIMEOUT" test -s "$E2E_TMP/display" || return 1
    export DISPLAY=":$(tr -d '\n' <"$E2E_TMP/display")"
    e2e_until 5 xdpyinfo >/dev/null
}

_e2e_start_wm() {
    openbox --sm-disable >>"$E2E_OUT/openbox.log" 2>&1 &
    _e2e_wm=$!
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until _e2e_wm_running; do
        kill -0 "$_e2e_wm" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# e2e_start EXECUTABLE : started in the background, with its output in OUT_DIR/program.log.
# A watcher collects its exit status, so that any subshell can read it.
e2e_start() {
    e2e_launch "$E2E_OUT/program.log" "$1"
    e2e_log "started $1 (pid $E2E_PID)"
}

# e2e_launch LOG COMMAND... : as e2e_start, for a command line of the test's own (an env line, or
# an eval that execs the program with redirections of its own), with its output in LOG.
e2e_launch() {
    local log=$1
    shift
    rm -f "$E2E_TMP/pid" "$E2E_TMP/status"
    (
        "$@" >"$log" 2>&1 &
        echo $! >"$E2E_TMP/pid"
        status=0
        wait $! || status=$?
        echo "$status" >"$E2E_TMP/status.new"
        mv "$E2E_TMP/status.new" "$E2E_TMP/status"
    ) &
    _e2e_watcher=$!
    e2e_until "$E2E_TIMEOUT" test -s "$E2E_TMP/pid" || e2e_fail "$* did not start"
    E2E_PID=$(cat "$E2E_TMP/pid")
}

_e2e_shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# e2e_window TITLE : prints the id of the shown window with exactly that title, once there is one.
e2e_window() {
    local id
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until id=$(_e2e_shown "$1"); do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no window '$1' appeared"
        [ -z "$E2E_PID" ] || kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before showing '$1'"
        sleep 0.1
    done
    echo "$id"
}

# e2e_shown TITLE : succeeds when a window of exactly that title is shown now.
e2e_shown() { _e2e_shown "$1" >/dev/null; }

e2e_gone() {
    e2e_until "$E2E_TIMEOUT" _e2e_not_shown "$1" || e2e_fail "window '$1' is still shown"
}
_e2e_not_shown() { ! _e2e_shown "$1" >/dev/null; }

e2e_activate() {
    timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        e2e_fail "window $1 could not be activated"
}

e2e_click() {
    # Away first: a pointer already in place reports no move, and --sync would wait for one.
    xdotool mousemove 0 0
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

e2e_type() {
    e2e_activate "$1"
    xdotool type --delay 40 -- "$2"
}

e2e_key() {
    local win=$1
    shift
    e2e_activate "$win"
    xdotool key --clearmodifiers "$@"
}

# Closes the window as its title bar's close box would: the window manager asks the program.
# Asks again while the window is still on the screen, as a person would.
e2e_close() {
    local deadline=$((SECONDS + E2E_TIMEOUT)) asked
    until _e2e_unmapped "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "window $1 did not close"
        e2e_key "$1" alt+F4
        asked=$SECONDS
        while [ $((SECONDS - asked)) -lt 3 ] && ! _e2e_unmapped "$1"; do sleep 0.1; done
    done
}
_e2e_unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

_e2e_next_shot() { printf '%s/%s.png' "$E2E_OUT" "$1"; }

# e2e_shot NAME [WINDOW] : the client area of the window, or the whole screen.
e2e_shot() {
    local file
    file=$(_e2e_next_shot "$1")
    import -window "${2:-root}" "$file" || e2e_fail "screenshot $1 failed"
    echo "$file"
}

# e2e_frame_shot NAME WINDOW : the window with the frame the window manager gave it.
e2e_frame_shot() {
    local file geometry
    file=$(_e2e_next_shot "$1")
    geometry=$(_e2e_frame_geometry "$2")
    import -window root -crop "$geometry" +repage "$file" || e2e_fail "screenshot $1 failed"
    echo "$file"
}

# The outermost ancestor below the root: the frame around a managed window.
_e2e_frame_geometry() {
    local win=$1 parent
    while parent=$(xwininfo -children -id "$win" | awk '/Parent window id:/ {print $4}') &&
        [ -n "$parent" ] && ! xwininfo -id "$parent" | grep -q '(the root window)'; do
        win=$parent
    done
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}'
}

# e2e_pixel FILE X Y : the colour at that point, as RRGGBB.
e2e_pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

# e2e_ink_rows FILE X Y W H : the rows of the area, from 0, that hold ink: a pixel darker than
# 60% of the area's lightest one. Prints them space-separated. Keep frames out of the area.
e2e_ink_rows() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -depth 8 txt:- |
        awk 'NR > 1 {
            split($1, at, /[,:]/); row = at[2] + 0
            v = $NF; gsub(/[^0-9.]/, "", v); v += 0
            if (!(row in low) || v < low[row]) low[row] = v
            if (v > high) high = v
        } END { for (row in low) if (low[row] < 0.6 * high) print row }' | sort -n | tr '\n' ' ' | sed 's/ $//'
}

# e2e_ink_slots FILE X Y W H ROW_HEIGHT : which rows of a list hold ink, counting ROW_HEIGHT
# pixels per row from the top of the area (a list box's inside). Prints them from 0.
e2e_ink_slots() {
    local row_height=$6 r
    for r in $(e2e_ink_rows "$1" "$2" "$3" "$4" "$5"); do echo $((r / row_height)); done | uniq | tr '\n' ' ' |
        sed 's/ $//'
}

# e2e_exit_status : waits for the program to end, prints its exit status. Works inside $( ) too:
# the status comes from the watcher that e2e_start left behind.
e2e_exit_status() {
    e2e_until "$E2E_TIMEOUT" test -s "$E2E_TMP/status" || e2e_fail "the program did not end"
    cat "$E2E_TMP/status"
}
