#!/usr/bin/env bash
# Tavrina through the desktop's accessibility stack, as a screen reader reaches it: a session
# bus of its own, the AT-SPI bus and registry that it starts on demand, the program with its
# accessibility on, and screen_reader.py reading and driving it with pyatspi. Then the main
# window is closed through the window manager and the program ends with status 0.
#   accessibility.sh TAVRINA_EXECUTABLE SCREENSHOT_DIR
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "e2e: FAILED: dbus-run-session is not installed" >&2; exit 1; }
    # Its stderr through a pipe, not a process substitution: that needs /dev/fd, so /proc.
    { E2E_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@" 2>&1 1>&3 3>&- | grep -v 'Failed to set fd limit' >&2; } 3>&1
    exit "${PIPESTATUS[0]}"
fi
here=$(dirname "$0")
source "$here/x11.sh"

[ -x /usr/libexec/at-spi-bus-launcher ] || e2e_fail "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi is not installed"

e2e_begin "$2"
# As a screen reader turns it on; the toolkit then joins the accessibility bus.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start "$1"
main=$(e2e_window Form1)
read -r x y <<<"$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
timeout 120 /usr/bin/python3 "$here/screen_reader.py" "$main" "$x" "$y" || e2e_fail "the screen reader's checks"
e2e_shot 01-after-the-screen-reader "$main" >/dev/null
e2e_close "$main"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the main window"
