#!/usr/bin/env bash
# Started with standard output or error closed, as some launchers and services start a program,
# or with standard error a pipe that is full and that nobody reads: the program shows its window
# without spinning or growing, and closing it ends it with status 0. Each start has the toolkit
# say something on the way (the dynamic loader's trace, or a warning that logging rules let
# through), so that there is something to hold back and give back.
#   descriptors.sh PROGRAM_EXECUTABLE OUT_DIR
source "$(dirname "$0")/x11.sh"
e2e_begin "$2"
program=$1
title=Form1
[ "$(basename "$program")" != Plosken ] || title="Tela de desenhos"

# A pipe whose reader is this script, which never reads it: filled until a write would wait.
mkfifo "$E2E_TMP/full"
exec 7<>"$E2E_TMP/full"
dd if=/dev/zero of="$E2E_TMP/full" bs=4096 count=1024 oflag=nonblock status=none 2>/dev/null || true
! dd if=/dev/zero of="$E2E_TMP/full" bs=1 count=1 oflag=nonblock status=none 2>/dev/null ||
    e2e_fail "the pipe is not full"

# The process's CPU time in clock ticks, and its resident memory in kB.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# check NAME REDIRECTIONS ENV_ARGUMENTS...: the program started with those descriptors and env's
# arguments, shown, left idle for a second and closed.
check() {
    local name=$1 redirections=$2 cpu mem
    shift 2
    e2e_launch "$E2E_OUT/${name// /-}.log" eval "exec env $* \"\$program\" $redirections"
    local win
    win=$(e2e_window "$title")
    cpu=$(ticks "$E2E_PID")
    mem=$(rss "$E2E_PID")
    sleep 1
    cpu=$(($(ticks "$E2E_PID") - cpu))
    mem=$(($(rss "$E2E_PID") - mem))
    # Idle, it uses next to nothing: half a core would be a loop.
    [ "$cpu" -lt "$(($(getconf CLK_TCK) / 2))" ] || e2e_fail "$name: $cpu ticks of CPU in a second, idle"
    [ "$mem" -lt 10240 ] || e2e_fail "$name: grew by $mem kB in a second, idle"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "$name: exit status after the window showed"
    E2E_PID=""
}

check "standard error closed" "2>&-" LD_DEBUG=files
check "standard output closed" ">&-" LD_DEBUG=files
check "both closed" ">&- 2>&-" LD_DEBUG=files
# The loader's trace would wait on the full pipe before the program runs at all.
check "standard error full" "2>&7" -u XDG_RUNTIME_DIR QT_LOGGING_RULES=default.warning=true
