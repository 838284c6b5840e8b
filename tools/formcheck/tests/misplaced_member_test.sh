#!/usr/bin/env bash
# Moves each published member of each window class, one at a time, below the class's binder in
# a copy of the program's sources and builds the copy: each build must stop at the check of the
# windows with a message naming the member and its class, with no program linked and nothing
# leaked. Built from the sources as they are, each copy links.
#   misplaced_member_test.sh BUILD_DIR TARGET:COPY_DIR:EXECUTABLE:ORIGINAL... ...
set -euo pipefail
build=$1
shift
fail() { echo "FAILED: $*" >&2; exit 1; }

for copy_of in "$@"; do
    IFS=':' read -r -a parts <<<"$copy_of"
    target=${parts[0]} copy=${parts[1]} program=${parts[2]}
    originals=("${parts[@]:3}")
    fresh() { mkdir -p "$copy" && cp "${originals[@]}" "$copy/"; }
    fresh
    rm -f "$program"
    cases=0
    for header in "$copy"/*.h; do
        binder=$(grep -n -m1 -E 'vcl::Binder<[A-Za-z0-9_]+> binder_' "$header" | cut -d: -f1) || continue
        class=$(sed -n "${binder}s/.*vcl::Binder<\([A-Za-z0-9_]*\)>.*/\1/p" "$header")
        source=${header%.h}.cpp
        # The members the class publishes, as its table names them.
        for member in $(grep -oE "VCL_MEMBER\($class, [A-Za-z0-9_]+, [A-Za-z0-9_]+\)" "$source" | sed -E 's/.*, ([A-Za-z0-9_]+)\)$/\1/'); do
            fresh
            line=$(grep -n -m1 -E "^\s+T[A-Za-z0-9_]+\* $member = nullptr;" "$header" | cut -d: -f1) ||
                fail "$class::$member is not declared as the test expects in $header"
            declaration=$(sed -n "${line}p" "$header")
            # Below the binder, still public, so that only the order changes.
            awk -v drop="$line" -v after="$binder" -v decl="$declaration" \
                'NR == drop { next } { print } NR == after { print "public:"; print decl }' "$header" >"$header.new"
            mv "$header.new" "$header"
            expected="$class::$member is declared after the binder"
            if out=$(cmake --build "$build" --target "$target" 2>&1); then
                fail "built although $class::$member was declared after the binder"
            fi
            grep -qF -- "$expected" <<<"$out" || fail "the build did not report '$expected'; it said:"$'\n'"$out"
            # The refused window runs its OnDestroy, which frees what its constructor took:
            # under the sanitizers' build, nothing leaks.
            ! grep -qF "LeakSanitizer" <<<"$out" || fail "the refused window of $class leaked:"$'\n'"$out"
            [ ! -e "$program" ] || fail "the program was linked with $class::$member after the binder"
            echo "ok: $expected"
            cases=$((cases + 1))
        done
    done
    [ "$cases" -gt 0 ] || fail "no published member found in the copy of $target"
    fresh
    out=$(cmake --build "$build" --target "$target" 2>&1) || fail "the intact copy of $target did not build:"$'\n'"$out"
    [ -x "$program" ] || fail "the intact copy of $target built no program"
    echo "ok: the intact copy of $target builds"
done
