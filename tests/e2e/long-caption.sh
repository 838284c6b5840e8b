#!/usr/bin/env bash
# A window caption of 20 MB, more than the X server takes in one request: the program shows its
# window all the same, titled with the caption's first 1024 characters and "…", says nothing,
# goes on, and closing it ends it with status 0.
#   long-caption.sh MURDALE_LONG_CAPTION_EXECUTABLE OUT_DIR
# Reading 20 MB takes a sanitizer build some seconds, more on a loaded machine.
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
max=$(xdpyinfo | awk '/maximum request size/ {print $4}')
e2e_log "the X server takes requests of up to $max bytes"

e2e_start "$1"
title="Long $(printf 'A%.0s' $(seq 1019))…"
win=$(e2e_window "Long A+…")
e2e_expect "$(xdotool getwindowname "$win")" "$title" "the window's title"
e2e_frame_shot 01-window "$win" >/dev/null
shot=$(e2e_shot 02-client "$win")
e2e_expect "$(identify -format '%wx%h' "$shot")" 339x206 "client area"

e2e_click "$win" 165 116
e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "exit status after closing the window"
[ ! -s "$E2E_OUT/program.log" ] || e2e_fail "the program printed: $(head -c 2000 "$E2E_OUT/program.log")"
