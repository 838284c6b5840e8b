#!/usr/bin/env bash
# Installs the build into a staging folder, under a strict umask, and checks what a desktop and
# a software centre need of it: the three programs; a valid desktop entry for each that names
# the program's own icon and its window class; that icon in the hicolor theme at every size,
# drawn from its source and different for each program; the application icon that all three
# embed as MAINICON;
# AppStream metainfo that validates and describes the program; a manual page; the copyright and
# changelog; the standard modes on every folder and file, whatever the umask; and nothing else
# in bin/.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(umask 077; cmake --install "$build" --prefix "$stage/usr" >/dev/null)
root=$stage/usr

odd_modes=$(find "$root" \( \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \) \) -printf '%m %p\n')
[ -z "$odd_modes" ] || fail "not the standard modes after an install under umask 077: $odd_modes"
odd_executables=$(find "$root" -type f -perm 0755 ! -path "$root/bin/*" -printf '%P\n')
[ -z "$odd_executables" ] || fail "executable data files: $odd_executables"

sizes=(16 24 32 48 64 128 256)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"

for program in Tavrina Plosken Murdale; do
    [ -x "$root/bin/$program" ] || fail "$program is not installed"

    entry=$root/share/applications/$program.desktop
    [ -f "$entry" ] || fail "no desktop entry for $program"
    desktop-file-validate "$entry" || fail "$entry does not validate"
    # Qt completes startup notification on X11 (package_test.sh shows it), so the entry asks for it.
    for line in "Name=$program" "Exec=$program" "Icon=$program" "StartupWMClass=$program" "StartupNotify=true"; do
        grep -qx "$line" "$entry" || fail "$entry lacks $line"
    done
    grep -q '^Categories=.\+;$' "$entry" || fail "$entry has no categories"

    # The icon: its source, and every size drawn from it, each exactly that size with alpha.
    svg=$root/share/icons/hicolor/scalable/apps/$program.svg
    cmp -s "$svg" "$here/../../assets/icons/$program.svg" || fail "the installed $program.svg is not its source"
    for size in "${sizes[@]}"; do
        png=$root/share/icons/hicolor/${size}x${size}/apps/$program.png
        [ -f "$png" ] || fail "no $size x $size icon of $program"
        [ "$(identify -format '%wx%h %[channels]' "$png")" = "${size}x${size} srgba" ] ||
            fail "$png is not $size x $size with alpha"
        # Drawn from this program's source at this size, not another's image or size.
        rsvg-convert --width "$size" --height "$size" "$svg" --output "$stage/drawn.png"
        [ "$(compare -metric AE "$png" "$stage/drawn.png" null: 2>&1)" = 0 ] ||
            fail "the $size x $size icon of $program does not match its source"
    done
    # MAINICON, the application icon at 32 x 32, is the one image all three programs carry.
    rsvg-convert --width 32 --height 32 "$here/../../assets/icons/MAINICON.svg" --output "$stage/mainicon.png"
    /usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[2], "rb").read() not in open(sys.argv[1], "rb").read())' \
        "$root/bin/$program" "$build/icons/$program/application/32.png" ||
        fail "$program does not embed the application icon as its 32 x 32 MAINICON"
    [ "$(compare -metric AE "$build/icons/$program/application/32.png" "$stage/mainicon.png" null: 2>&1)" = 0 ] ||
        fail "$program's MAINICON is not the application icon drawn from its source"

    # AppStream: valid, and what a software centre shows, with the program's desktop entry.
    lower=$(echo "$program" | tr '[:upper:]' '[:lower:]')
    metainfo=$root/share/metainfo/com.example.$lower.metainfo.xml
    [ -f "$metainfo" ] || fail "no metainfo for $program"
    appstreamcli validate --no-net "$metainfo" >/dev/null || {
        appstreamcli validate --no-net "$metainfo" >&2
        fail "$metainfo does not validate"
    }
    /usr/bin/python3 - "$metainfo" "$program" "$version" <<'EOF' || fail "$metainfo is incomplete"
import sys
import xml.etree.ElementTree as ET
path, program, version = sys.argv[1:]
c = ET.parse(path).getroot()
def text(tag):
    node = c.find(tag)
    return "" if node is None else "".join(node.itertext()).strip()
checks = {
    "name": text("name") == program,
    "summary": bool(text("summary")),
    "description": c.find("description/p") is not None and bool(text("description")),
    "launchable": [(l.get("type"), l.text) for l in c.findall("launchable")] == [("desktop-id", program + ".desktop")],
    "content rating": c.find("content_rating[@type='oars-1.1']") is not None,
    "release": [r.get("version") for r in c.findall("releases/release")][:1] == [version],
}
missing = [what for what, ok in checks.items() if not ok]
if missing:
    sys.exit(f"{path}: wrong or missing: {', '.join(missing)}")
EOF

    # The manual page: compressed, without warnings, named after the program.
    page=$root/share/man/man1/$program.1.gz
    [ -f "$page" ] || fail "no manual page for $program"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    man -l "$page" 2>/dev/null | grep -q "^ *$program - " || fail "$page does not name $program"
done

# The three icons tell the programs apart at every size.
for size in "${sizes[@]}"; do
    distinct=$(for program in Tavrina Plosken Murdale; do
        convert "$root/share/icons/hicolor/${size}x${size}/apps/$program.png" rgba:- | md5sum
    done | sort -u | wc -l)
    [ "$distinct" = 3 ] || fail "two programs share their $size x $size icon"
done

doc=$root/share/doc/catalogue-programs
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
    fail "no machine-readable copyright file"
gzip -dc "$doc/changelog.gz" >"$stage/changelog"
[ "$(dpkg-parsechangelog -l "$stage/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's last entry is not version $version"
# The maintainer's tool beside them in the build is no part of what is installed.
installed=$(ls "$root/bin" | tr '\n' ' ')
[ "$installed" = "Murdale Plosken Tavrina " ] || fail "bin holds more than the three programs: $installed"
echo "installed tree, icons, desktop entries, metainfo and manual pages are valid"
