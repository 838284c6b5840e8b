#!/usr/bin/env bash
# vcl-form render, with no display, against the programs' own windows at start on an X display
# with a window manager, at scales 1 and 2 (QT_SCALE_FACTOR for the program, --scale for the
# render): pixel for pixel, Plosken outside its figures, which the render leaves out. A
# difference keeps the render, the screenshot and their difference in OUT_DIR.
#   render_test.sh VCL_FORM TAVRINA PLOSKEN MURDALE SOURCE_DIR OUT_DIR
set -euo pipefail
vcl_form=$1 tavrina=$2 plosken=$3 murdale=$4 src=$5
source "$src/tests/e2e/x11.sh"
# Room for the largest window at scale 2.
E2E_SCREEN=2048x1536x24
e2e_begin "$6"
renders=$E2E_OUT/renders
mkdir -p "$renders"

# render NAME FORM SCALE : prints the PNG it made without a display.
render() {
    local png=$renders/$1-x$3.png
    env -u DISPLAY -u WAYLAND_DISPLAY "$vcl_form" render "$src/$2" -o "$png" --scale "$3" ||
        e2e_fail "render of $2 at scale $3 failed"
    echo "$png"
}

# The figures' corner of Plosken's window, with room for the pen: logical 0,0 to 269,79.
figures() { echo "rectangle 0,0 $((270 * $1 - 1)),$((80 * $1 - 1))"; }
masked() { convert "$1" -fill '#ff00ff' -draw "$(figures "$2")" "$3"; }

differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# same_as_render WINDOW RENDER NAME SCALE : a fresh screenshot equal to the render. Retried, as
# an edit box's cursor blinks.
same_as_render() {
    local shot
    shot=$(e2e_shot "$3-x$4" "$1")
    if [ "$3" = plosken ]; then
        masked "$shot" "$4" "$E2E_TMP/shot.png"
        shot=$E2E_TMP/shot.png
    fi
    [ "$(differing "$shot" "$2")" = 0 ]
}

expect_same() {
    local win=$1 png=$2 name=$3 scale=$4
    # The pointer far from the window, so that nothing under it is highlighted.
    xdotool mousemove 2047 1535
    if ! e2e_until 5 same_as_render "$win" "$png" "$name" "$scale"; then
        compare "$E2E_OUT/$name-x$scale.png" "$png" "$E2E_OUT/$name-x$scale-difference.png" 2>/dev/null || true
        e2e_fail "$name at scale $scale: $(differing "$E2E_OUT/$name-x$scale.png" "$png") pixels differ from the render $png"
    fi
    e2e_log "ok: $name at scale $scale is the render, pixel for pixel"
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    main=$(render tavrina catalog/ui/Unit1.form "$scale")
    add=$(render tavrina-add catalog/ui/UAdicionaUniver.form "$scale")
    drawing=$(render plosken drawing/UDesenha.form "$scale")
    blank=$(render murdale blank/Unit1.form "$scale")
    e2e_expect "$(identify -format '%wx%h' "$main")" "$((423 * scale))x$((202 * scale))" "render of Tavrina's size at scale $scale"

    e2e_start "$tavrina"
    win=$(e2e_window Form1)
    expect_same "$win" "$main" tavrina "$scale"
    # "Adicionar" spans 128,151 to 192,175.
    e2e_click "$win" $((160 * scale)) $((163 * scale))
    expect_same "$(e2e_window AdicionaUniversidade)" "$add" tavrina-add "$scale"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "Tavrina's exit status"

    # Nothing of the figures in the render: their corner is the window's colour throughout.
    colours=$(convert "$drawing" -crop "$((270 * scale))x$((80 * scale))+0+0" +repage -unique-colors -format '%w' info:)
    e2e_expect "$colours" 1 "colours in the figures' corner of Plosken's render at scale $scale"
    masked "$drawing" "$scale" "$renders/plosken-x$scale-masked.png"
    e2e_start "$plosken"
    win=$(e2e_window "Tela de desenhos")
    expect_same "$win" "$renders/plosken-x$scale-masked.png" plosken "$scale"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "Plosken's exit status"

    e2e_start "$murdale"
    win=$(e2e_window Form1)
    expect_same "$win" "$blank" murdale "$scale"
    e2e_close "$win"
    e2e_expect "$(e2e_exit_status)" 0 "Murdale's exit status"
done
