#!/usr/bin/env bash
# A window titled "Ação — 東京" (Latin-1 letters, and characters beyond it) under every kind of
# locale: none, C, POSIX, C.UTF-8, a Latin-1 one and a UTF-8 one of another language. Both title
# properties read back as the title: _NET_WM_NAME as UTF-8, and the old WM_NAME, which window
# managers and tools read too, typed as the compound text it holds, never as Latin-1 holding
# UTF-8. The program prints nothing, and closing the window ends it with status 0.
#   locale.sh MURDALE_TITLED_EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
program=$1
title="Ação — 東京"

# The two installed locales, made for this run.
locales=$E2E_TMP/locales
mkdir "$locales"
command -v localedef >/dev/null && [ -d /usr/share/i18n/locales ] || e2e_fail "localedef and its sources (locales) are needed"
localedef -i de_DE -f ISO-8859-1 "$locales/de_DE.ISO-8859-1"
localedef -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8"
[ "$(LOCPATH=$locales LC_ALL=de_DE.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ] ||
    e2e_fail "the Latin-1 locale was not made"

kept=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!variable:-}" ] || kept+=("$variable=${!variable}")
done

for locale in "" LANG=C LANG=POSIX LANG=C.UTF-8 LANG=de_DE.ISO-8859-1 LC_ALL=tr_TR.UTF-8; do
    name=${locale:-unset}
    log=$E2E_OUT/${name//[^A-Za-z0-9.-]/_}.log
    # shellcheck disable=SC2086
    e2e_launch "$log" env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LOCPATH="$locales" "${kept[@]}" $locale "$program"
    win=$(e2e_window "$title")
    e2e_expect "$(xprop -id "$win" WM_NAME)" "WM_NAME(COMPOUND_TEXT) = \"$title\"" "$name: WM_NAME"
    e2e_expect "$(xprop -id "$win" _NET_WM_NAME)" "_NET_WM_NAME(UTF8_STRING) = \"$title\"" "$name: _NET_WM_NAME"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "$name: exit status"
    [ ! -s "$log" ] || e2e_fail "$name: the program printed:"$'\n'"$(head -c 2000 "$log")"
    E2E_PID=""
done
