#!/usr/bin/env bash
# Builds the Debian package under a strict umask and checks it as Debian and a desktop would:
# every folder and file in it has the standard mode and belongs to root; its control fields
# name the Qt libraries the programs link, recommend the Wayland plugin and give a maintainer;
# lintian finds no error and no warning. Then it unpacks the package into an empty root and
# runs each program from there on its own X display: each must start, offer its window icon at
# every size, complete the startup notification it was launched with, and end with exit
# status 0 when the window is closed.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$build/e2e/package
work=$(mktemp -d)
fail() { echo "FAILED: $*" >&2; exit 1; }

(umask 077; cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/*.deb)

# Folders 0755, programs 0755, everything else 0644, all root's, in the data and control parts.
bad=$( { dpkg-deb -c "$deb"; dpkg-deb --ctrl-tarfile "$deb" | tar -tvf -; } | awk '
    $2 != "root/root" { print; next }
    /^d/ { if ($1 != "drwxr-xr-x") print; next }
    $6 ~ /^\.\/usr\/bin\// { if ($1 != "-rwxr-xr-x") print; next }
    $1 != "-rw-r--r--" { print }')
[ -z "$bad" ] || fail "entries without the standard mode or owner, built under umask 077:
$bad"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "the package does not recommend qt6-wayland"
[[ $(dpkg-deb -f "$deb" Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] ||
    fail "no maintainer with a mail address: $(dpkg-deb -f "$deb" Maintainer)"

# Errors and warnings fail; the informational tags are shown.
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian: $report"
grep -v '^running with root privileges' <<<"$report" >&2 || true

root=$work/root
dpkg-deb -x "$deb" "$root"

source "$here/../../tests/e2e/x11.sh"
e2e_begin "$out"
trap '_e2e_cleanup; rm -rf "$work"' EXIT

# A launcher's side of startup notification: every message sent to the root window.
/usr/bin/python3 "$here/startup_messages.py" >"$E2E_TMP/startup" 2>&1 &
listener=$!
trap 'kill $listener 2>/dev/null; _e2e_cleanup; rm -rf "$work"' EXIT
e2e_until "$E2E_TIMEOUT" grep -qx ready "$E2E_TMP/startup" || fail "the startup-notification listener did not start"

for pair in "Tavrina:Form1" "Plosken:Tela de desenhos" "Murdale:Form1"; do
    program=${pair%%:*}
    title=${pair#*:}
    # As a launcher that honours the entry's StartupNotify starts it.
    id="$program-launch-$$_TIME0"
    DESKTOP_STARTUP_ID=$id e2e_start "$root/usr/bin/$program"
    win=$(e2e_window "$title")
    e2e_shot "$program" "$win" >/dev/null
    icons=$(xprop -len 100000000 -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -V | tr '\n' ' ')
    e2e_expect "$icons" "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) " \
        "$program's window icon sizes"
    e2e_until "$E2E_TIMEOUT" grep -qx "remove: ID=$id" "$E2E_TMP/startup" ||
        e2e_fail "$program did not complete its startup notification: $(cat "$E2E_TMP/startup")"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "$program's exit status from the package"
done
