#!/usr/bin/env bash
# Breaks a copy of Tavrina's descriptions one way at a time and builds the copy: each build must
# fail at the description check, with the reader's message and no program linked, and fail
# again when run again. Built from the intact descriptions, the copy links.
#   broken_description_test.sh BUILD_DIR DESCRIPTIONS_DIR COPY_DIR COPY_EXECUTABLE
set -euo pipefail
build=$1
originals=$2
forms=$3
program=$4
fail() { echo "FAILED: $*" >&2; exit 1; }

# file | sed script | pattern of the line the message points at | column | message
cases=(
  "Unit1.form|s/object lstDepart: TListBox/object lstDepto: TListBox/|object lstDepto|10|unknown member 'lstDepto': TForm1 publishes no member of that name"
  "Unit1.form|/object btnIniciar:/,/^  }/d|object Form1: TForm1|8|published member 'btnIniciar' is filled by no control"
  "Unit1.form|s/object lstDepart: TListBox/object lstDepart: TEdit/|object lstDepart|21|member 'lstDepart' is a TListBox, not a TEdit"
  "Unit1.form|s/OnClick = btnIniciarClick/OnClick = btnIniciarClik/|btnIniciarClik|15|unknown handler 'btnIniciarClik': TForm1 publishes no handler of that name"
  "UAdicionaUniver.form|s/OnClick = btnAdicionarClick/OnClick = edUniver/|OnClick = edUniver|15|event 'OnClick' of 'btnAdicionar' names the member 'edUniver', a TEdit, not a handler"
)

intact() {
    mkdir -p "$forms"
    cp "$originals/Unit1.form" "$originals/UAdicionaUniver.form" "$forms/"
}

build_copy() { cmake --build "$build" --target TavrinaCopy 2>&1; }

rm -f "$program"
first=1
for row in "${cases[@]}"; do
    IFS='|' read -r file script pattern column message <<<"$row"
    intact
    sed -i "$script" "$forms/$file"
    line=$(grep -n -m1 -- "$pattern" "$forms/$file" | cut -d: -f1)
    expected="$file:$line:$column: $message"
    runs=1
    [ "$first" = 1 ] && runs=2  # the failed check is not taken for a passed one next time
    for ((run = 1; run <= runs; run++)); do
        if out=$(build_copy); then fail "built although $file was broken: $expected"; fi
        grep -qF -- "/$expected" <<<"$out" || fail "the build did not report '$expected'; it said:"$'\n'"$out"
        [ ! -e "$program" ] || fail "the program was linked from a broken $file"
    done
    echo "ok: $expected"
    first=0
done

intact
out=$(build_copy) || fail "the intact descriptions did not build:"$'\n'"$out"
[ -x "$program" ] || fail "the intact descriptions built no program"
echo "ok: the intact descriptions build"
