#!/usr/bin/env bash
# Runs a command in a mount namespace of its own whose /proc is an empty folder, as in a root
# where /proc is not mounted.  Exit status 77 (skipped) where no such namespace may be made.
#   without_proc.sh COMMAND [ARGUMENTS...]
set -euo pipefail
hide='mount -t tmpfs -o ro,size=4k no-proc /proc && exec "$@"'
for how in "--mount" "--user --map-root-user --mount"; do
    # shellcheck disable=SC2086
    if unshare $how true 2>/dev/null; then
        exec unshare $how --propagation private sh -c "$hide" sh "$@"
    fi
done
echo "skipped: this system lets no process make a mount namespace (unshare)" >&2
exit 77
