#!/usr/bin/env bash
# A normal start and close prints nothing, whatever the environment lacks: no XDG_RUNTIME_DIR or
# one of the wrong permissions, no session bus or one that is not there, a locale that is not
# UTF-8 or not installed. Set logging rules, and the toolkit's warnings reach the developer.
#   quiet.sh PROGRAM_EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
case "$(basename "$1")" in
    Plosken) title="Tela de desenhos" ;;
    *) title=Form1 ;;
esac
mkdir -m 755 "$E2E_TMP/open"
# The sanitizers' settings stay, where the suite runs under them.
kept=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!variable:-}" ] || kept+=("$variable=${!variable}")
done

# run NAME VARIABLE=VALUE... : a start and a close with only the display and these variables.
run() {
    local name=$1
    shift
    e2e_launch "$E2E_OUT/$name.log" env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "${kept[@]}" "$@" "$program"
    e2e_close "$(e2e_window "$title")"
    e2e_expect "$(e2e_exit_status)" 0 "$name: exit status"
}
program=$1

run bare
run bare-C LANG=C LC_ALL=C
run unusable "XDG_RUNTIME_DIR=$E2E_TMP/open" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-bus" \
    LANG=de_DE.ISO-8859-1 LC_ALL=xx_YY.UTF-8
for name in bare bare-C unusable; do
    [ ! -s "$E2E_OUT/$name.log" ] || e2e_fail "$name: the program printed:"$'\n'"$(cat "$E2E_OUT/$name.log")"
    e2e_log "ok: $name: nothing printed"
done

run asked QT_LOGGING_RULES="default.warning=true"
grep -q "XDG_RUNTIME_DIR" "$E2E_OUT/asked.log" ||
    e2e_fail "with logging rules set, the toolkit's warning did not reach the developer"
e2e_log "ok: with logging rules set, the toolkit's warning is printed"
