#!/usr/bin/env bash
# Builds the Debian package, unpacks it into an empty root and runs each program from there on
# its own X display: each must start, show its window, and end with exit status 0 when the
# window is closed. The package's dependencies must name the Qt libraries the programs link.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$build/e2e/package
work=$(mktemp -d)

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    [[ $depends == *"$lib"* ]] || { echo "FAILED: Depends lacks $lib: $depends" >&2; exit 1; }
done
root=$work/root
dpkg-deb -x "$deb" "$root"

source "$here/../../tests/e2e/x11.sh"
e2e_begin "$out"
trap '_e2e_cleanup; rm -rf "$work"' EXIT

for pair in "Tavrina:Form1" "Plosken:Tela de desenhos" "Murdale:Form1"; do
    program=${pair%%:*}
    title=${pair#*:}
    e2e_start "$root/usr/bin/$program"
    win=$(e2e_window "$title")
    e2e_shot "$program" "$win" >/dev/null
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "$program's exit status from the package"
done
