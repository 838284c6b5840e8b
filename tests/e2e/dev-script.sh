#!/usr/bin/env bash
# ./dev as a newcomer meets it, on a copy with the system's tools stood in for (dpkg-query, apt-get,
# sudo, id, cmake) so that nothing is installed or built: a package counts as there in each
# configured state and as missing in the others; apt-get runs through sudo only when not root;
# an unknown program gets the usage, before anything is installed.
#   dev-script.sh DEV_SCRIPT OUT_DIR
set -euo pipefail
dev=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cp "$dev" "$tmp/dev"
chmod +x "$tmp/dev"
mkdir -p "$tmp/bin" "$tmp/build/default/bin"
touch "$tmp/build/default/build.ninja"
printf '#!/bin/sh\necho "Tavrina started"\n' >"$tmp/build/default/bin/Tavrina"
# Every package is in the state the file states names, else in STATE; each call is logged.
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/bin/bash
for p in "${@:3}"; do
    s=$(awk -v p="$p" '$1 == p {print $2}' "$FAKE/states")
    [ "${s:-$STATE}" = not-known ] || echo "$p ${s:-$STATE}"
done
EOF
printf '#!/bin/sh\necho "apt-get $*" >>"$FAKE/calls"\n' >"$tmp/bin/apt-get"
printf '#!/bin/sh\necho "sudo" >>"$FAKE/calls"\nexec "$@"\n' >"$tmp/bin/sudo"
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$tmp/bin/id"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
chmod +x "$tmp"/bin/* "$tmp/build/default/bin/Tavrina"

# run UID STATE [PACKAGE=STATE...] -- DEV_ARGUMENTS: prints the calls made, then what ./dev said;
# its status is left in $tmp/status.
run() {
    local uid=$1 state=$2
    shift 2
    : >"$tmp/calls"
    : >"$tmp/states"
    while [ "$1" != -- ]; do echo "${1%%=*} ${1#*=}" >>"$tmp/states"; shift; done
    shift
    local status=0
    FAKE=$tmp STATE=$state FAKE_UID=$uid PATH="$tmp/bin:$PATH" "$tmp/dev" "$@" >"$tmp/said" 2>&1 || status=$?
    echo "$status" >"$tmp/status"
    grep -v '^apt-get update' "$tmp/calls" || true
    cat "$tmp/said"
}

expect() {
    [ "$1" = "$2" ] || fail "$3: expected"$'\n'"$2"$'\n'"got"$'\n'"$1"
    echo "ok: $3"
}

for state in installed triggers-pending triggers-awaited; do
    expect "$(run 0 "$state" -- run)" "Tavrina started" "every package $state: nothing installed"
done
for state in half-configured unpacked config-files not-installed not-known; do
    got=$(run 0 installed cmake="$state" -- run)
    expect "$(head -n 1 <<<"$got")" "apt-get install -y -qq --no-install-recommends cmake" "cmake $state: installed"
done
got=$(run 1000 installed g++=not-known -- run)
expect "$(head -n 3 <<<"$got" | tr '\n' ' ')" "sudo sudo apt-get install -y -qq --no-install-recommends g++ " \
    "not root: through sudo"

for program in Nonexistent tavrina ../bin/Tavrina; do
    got=$(run 0 not-known -- run "$program")
    expect "$(cat "$tmp/status")" 2 "./dev run $program: status"
    [[ "$got" == "usage: ./dev run [Tavrina|Plosken|Murdale] |"* ]] || fail "./dev run $program said: $got"
    echo "ok: ./dev run $program: the usage, and nothing installed"
done
