#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop needs of it: the three
# programs, a valid desktop entry for each whose StartupWMClass matches the program, and the
# 32 x 32 icon in the hicolor theme, and nothing else in bin/.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage" >/dev/null
fail() { echo "FAILED: $*" >&2; exit 1; }

icon=$stage/share/icons/hicolor/32x32/apps/catalogue-programs.png
[ -f "$icon" ] || fail "no icon in the hicolor theme"
[ "$(identify -format '%wx%h %[channels]' "$icon")" = "32x32 srgba" ] || fail "the icon is not 32 x 32 with alpha"

for program in Tavrina Plosken Murdale; do
    [ -x "$stage/bin/$program" ] || fail "$program is not installed"
    entry=$stage/share/applications/$program.desktop
    [ -f "$entry" ] || fail "no desktop entry for $program"
    desktop-file-validate "$entry" || fail "$entry does not validate"
    for line in "Name=$program" "Exec=$program" "Icon=catalogue-programs" "StartupWMClass=$program"; do
        grep -qx "$line" "$entry" || fail "$entry lacks $line"
    done
    grep -q '^Categories=.\+;$' "$entry" || fail "$entry has no categories"
done
# The maintainer's tool beside them in the build is no part of what is installed.
installed=$(ls "$stage/bin" | tr '\n' ' ')
[ "$installed" = "Murdale Plosken Tavrina " ] || fail "bin holds more than the three programs: $installed"
echo "installed tree and desktop entries are valid"
