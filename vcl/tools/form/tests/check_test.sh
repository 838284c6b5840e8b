#!/usr/bin/env bash
# vcl-form check against golden outputs: the programs' own descriptions pass in silence; every
# case of the reader's golden files gives its exact message, except those that only a class can
# refuse, which pass; broken copies of the programs' descriptions give theirs; several files at
# once report each error in turn, in order, with status 1; render refuses a broken file the same
# way; --help says what only the build checks.
#   check_test.sh VCL_FORM READER_GOLDEN_DIR OWN_GOLDEN_DIR SOURCE_DIR
set -euo pipefail
# The system's own words (a file that is not there) in English, whatever the suite's locale.
export LC_ALL=C.UTF-8
tool=$1
reader=$2
own=$3
src=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# check DIR EXPECTED_STATUS EXPECTED_STDERR FILE... : run in DIR, so that messages name files as given.
check() {
    local dir=$1 status=$2 expected=$3 got=0
    shift 3
    (cd "$dir" && "$tool" check "$@") >"$tmp/out" 2>"$tmp/err" || got=$?
    [ "$got" = "$status" ] || fail "check $*: status $got, expected $status; it said:"$'\n'"$(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] || fail "check $*: printed on standard output:"$'\n'"$(cat "$tmp/out")"
    [ "$(cat "$tmp/err")" = "$expected" ] ||
        fail "check $*: expected"$'\n'"$expected"$'\n'"but it said"$'\n'"$(cat "$tmp/err")"
}

check "$src" 0 "" catalog/ui/Unit1.form catalog/ui/UAdicionaUniver.form drawing/UDesenha.form blank/Unit1.form
echo "ok: the four descriptions of the programs pass, in silence"

# Faults of the binding: no class is there to have the member or handler, or to be of a class.
binding=" unknown_member unknown_handler long_handler_name member_of_another_type member_filled_by_no_control wrong_top_class event_naming_a_member "
cases=0
for form in "$reader"/*.form; do
    name=$(basename "$form" .form)
    if [[ "$binding" == *" $name "* ]]; then
        check "$reader" 0 "" "$name.form"
    else
        check "$reader" 1 "$(cat "$reader/$name.expected")" "$name.form"
    fi
    cases=$((cases + 1))
done
[ "$cases" -gt 0 ] || fail "no golden case in $reader"
echo "ok: the reader's $cases golden cases, the binding faults among them passing"

for form in "$own"/*.form; do
    name=$(basename "$form" .form)
    check "$own" 1 "$(cat "$own/$name.expected")" "$name.form"
    echo "ok: $name"
done

# Every file is checked, whatever came before; a missing file and a folder are errors of their own.
expected="murdale_unclosed.form:1:1: object 'Form1' opened at 1:1 is not closed
vcl-form: cannot read missing.form: No such file or directory
plosken_caption_not_a_string.form:4:13: property 'Caption' of 'frmDesenho' must be a string
vcl-form: cannot read .: it is a directory"
cp "$src/blank/Unit1.form" "$tmp/good.form"
check "$own" 1 "$expected" "$tmp/good.form" murdale_unclosed.form missing.form plosken_caption_not_a_string.form .
echo "ok: several files at once"

# render refuses the same way, and writes nothing.
status=0
(cd "$own" && env -u DISPLAY "$tool" render murdale_unclosed.form -o "$tmp/out.png") 2>"$tmp/err" || status=$?
[ "$status" = 1 ] || fail "render of a broken file ended with $status, not 1"
[ "$(cat "$tmp/err")" = "$(cat "$own/murdale_unclosed.expected")" ] || fail "render of a broken file said: $(cat "$tmp/err")"
[ ! -e "$tmp/out.png" ] || fail "render of a broken file wrote an image"
echo "ok: render of a broken file"

# --help: one line for each subcommand, and the plain word on what only the build checks.
help=$("$tool" --help)
for command in check preview design render; do
    grep -qE "^  $command  " <<<"$help" || fail "--help has no line for $command"
done
tr '\n' ' ' <<<"$help" | grep -qF "those handlers is checked only by the build" || fail "--help does not say what only the build checks"
status=0
"$tool" check 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "check without a file ended with $status, not 2"
echo "ok: --help, and check without a file"
