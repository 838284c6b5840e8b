#!/usr/bin/env bash
# One case of the font matrix: every window of the three programs, under one font set, at one
# scale, on an X display with a window manager. The fonts are limited through fontconfig's own
# configuration (FONTCONFIG_FILE naming only some font folders), nothing is uninstalled.
#   font-matrix.sh VCL_FORM TAVRINA PLOSKEN MURDALE FONT_CHECK SOURCE_DIR OUT_DIR FONTS SCALE
# FONTS: dejavu, noto, liberation, tall (a fallback for "Tahoma" whose line is more than twice
# the design's and whose letters are a third wider: Noto Serif Tibetan's metrics, DejaVu Sans
# Mono's Latin), or all (every font installed).
# Each window is checked from the pixels (font-check: every control where its description puts
# it, no text's ink cut by its control's edge, list rows as high as their entries' ink) and
# against vcl-form's render of its description, pixel for pixel.
set -euo pipefail
vcl_form=$1 tavrina=$2 plosken=$3 murdale=$4 font_check=$5 src=$6 fonts=$8 scale=$9
source "$src/tests/e2e/x11.sh"
E2E_SCREEN=2048x1536x24
e2e_begin "$7"

# ---- the fonts ----
conf=$E2E_TMP/fonts.conf
dirs=()
alias=""
case "$fonts" in
    dejavu) dirs=(/usr/share/fonts/truetype/dejavu) ;;
    noto) dirs=(/usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto) ;;
    liberation) dirs=(/usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2) ;;
    tall)
        mkdir "$E2E_TMP/tall"
        ln -s /usr/share/fonts/truetype/noto/NotoSerifTibetan-Regular.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$E2E_TMP/tall/"
        dirs=("$E2E_TMP/tall")
        alias="<alias binding=\"same\"><family>Tahoma</family><prefer><family>Noto Serif Tibetan</family><family>DejaVu Sans Mono</family></prefer></alias>"
        ;;
    all) dirs=(/usr/share/fonts) ;;
    *) e2e_fail "unknown font set $fonts" ;;
esac
for d in "${dirs[@]}"; do [ -d "$d" ] || e2e_fail "$d is missing: the font set $fonts needs its package"; done
{
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    for d in "${dirs[@]}"; do echo "<dir>$d</dir>"; done
    echo "<cachedir>/var/cache/fontconfig</cachedir><cachedir>$E2E_TMP/fontconfig</cachedir>"
    echo '<include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo "$alias</fontconfig>"
} >"$conf"
export FONTCONFIG_FILE=$conf
export QT_SCALE_FACTOR=$scale
unset QT_SCREEN_SCALE_FACTORS
e2e_log "fonts $fonts: \"Tahoma\" is $(fc-match Tahoma), at scale $scale"

# A logical coordinate in the window's device pixels.
dev() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }

renders=$E2E_OUT/renders
mkdir -p "$renders"
render() {
    local png=$renders/$1.png
    env -u DISPLAY -u WAYLAND_DISPLAY "$vcl_form" render "$src/$2" -o "$png" --scale "$scale" ||
        e2e_fail "render of $2 failed"
    echo "$png"
}

check() {
    local shot=$1 form=$2
    shift 2
    if ! "$font_check" "$shot" "$src/$form" "$scale" "$@" 2>"$E2E_TMP/check.log"; then
        cat "$E2E_TMP/check.log" >&2
        e2e_fail "$(basename "$shot"): text cut or controls out of place under $fonts at scale $scale"
    fi
    e2e_log "ok: $(basename "$shot"): every control in place, no ink cut"
}

# The figures' corner of Plosken's window, which the render leaves out: logical 0,0 to 269,79.
masked() { convert "$1" -fill '#ff00ff' -draw "rectangle 0,0 $(($(dev 270) - 1)),$(($(dev 80) - 1))" "$2"; }
# The pixels that differ; compare alone would match a smaller image inside a larger one.
differing() {
    local a b
    a=$(identify -format '%wx%h' "$1") b=$(identify -format '%wx%h' "$2")
    if [ "$a" != "$b" ]; then
        echo "all ($a against $b)"
        return
    fi
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
same_as_render() {
    local shot
    shot=$(e2e_shot "$3" "$1")
    if [ "$3" = plosken ]; then
        masked "$shot" "$E2E_TMP/shot.png"
        shot=$E2E_TMP/shot.png
    fi
    [ "$(differing "$shot" "$2")" = 0 ]
}
expect_same() {
    xdotool mousemove 2047 1535
    if ! e2e_until 5 same_as_render "$1" "$2" "$3"; then
        compare "$E2E_OUT/$3.png" "$2" "$E2E_OUT/$3-difference.png" 2>/dev/null || true
        e2e_fail "$3: $(differing "$E2E_OUT/$3.png" "$2") pixels differ from the render $2"
    fi
    e2e_log "ok: $3 is the render, pixel for pixel"
}

main=$(render tavrina catalog/ui/Unit1.form)
add=$(render tavrina-add catalog/ui/UAdicionaUniver.form)
drawing=$(render plosken drawing/UDesenha.form)
blank=$(render murdale blank/Unit1.form)
for png in "$main" "$add" "$blank"; do check "$png" "$(
    case "$png" in *tavrina.png) echo catalog/ui/Unit1.form ;; *tavrina-add.png) echo catalog/ui/UAdicionaUniver.form ;; *) echo blank/Unit1.form ;; esac
)"; done
check "$drawing" drawing/UDesenha.form
masked "$drawing" "$renders/plosken-masked.png"

# ---- Tavrina ----
e2e_start "$tavrina"
win=$(e2e_window Form1)
expect_same "$win" "$main" tavrina
# "Iniciar", then the first entry and End: Cambridge, the last, whatever the rows' height.
e2e_click "$win" "$(dev 88)" "$(dev 163)"
e2e_click "$win" "$(dev 100)" "$(dev 36)"
e2e_key "$win" End
xdotool mousemove 2047 1535
listed() {
    local shot
    shot=$(e2e_shot tavrina-listed "$win")
    [ -n "$(e2e_ink_rows "$shot" "$(dev 227)" "$(dev 35)" "$(dev 130)" "$(dev 100)")" ]  # departments listed
}
e2e_until 10 listed || e2e_fail "Cambridge's departments did not show"
sleep 0.3
shot=$(e2e_shot tavrina-listed "$win")
check "$shot" catalog/ui/Unit1.form --list lstUniver ZORVA Princeton Cambridge \
    --list lstDepart "Matematica Cambridge" "Fisica Cambridge"

e2e_click "$win" "$(dev 160)" "$(dev 163)"
addwin=$(e2e_window AdicionaUniversidade)
expect_same "$addwin" "$add" tavrina-add
name="Cambridge jpqy"
e2e_type "$addwin" "$name"
xdotool mousemove 2047 1535
sleep 0.3
shot=$(e2e_shot tavrina-add-typed "$addwin")
check "$shot" catalog/ui/UAdicionaUniver.form --edit edUniver "$name"
e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "Tavrina's exit status"

# ---- Plosken and Murdale ----
e2e_start "$plosken"
win=$(e2e_window "Tela de desenhos")
expect_same "$win" "$renders/plosken-masked.png" plosken
e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "Plosken's exit status"

e2e_start "$murdale"
win=$(e2e_window Form1)
expect_same "$win" "$blank" murdale
e2e_close "$win"
e2e_expect "$(e2e_exit_status)" 0 "Murdale's exit status"
