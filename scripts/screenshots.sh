#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the window pictures in docs/ on a virtual X display at the window's start
# size: empty, and with a text, a rectangle, a picture, a QR code, a barcode, a
# layout with fields and a layout with a QR code too long to draw selected (each
# layout opened from the command line, which selects its front-most object),
# and a layout of three objects with all of them selected;
# then the 1-bit view, and the 1-bit view at 4× on a wider screen; last the
# series window beside the editor, after a short series on the scripted reader
# service. The window's settings come from a folder of the script's own.
# Needs xvfb-run and ImageMagick's import.  Usage: scripts/screenshots.sh [lumeva binary]
set -eu
# The pictures show the German texts, whatever the machine's language.
export LC_ALL=C.UTF-8 LANGUAGE=de
unset LANG LC_MESSAGES
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/bin/lumeva}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

layout() {
    printf '{"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}, "objects": [%s]}\n' "$2" >"$work/$1"
}
layout text.lumeva '{"type": "text", "id": "text0001", "x": 30, "y": 12, "width": 90, "height": 60, "rotation": 0,
  "text": "Text", "font_size": 33, "line_spacing": 8, "font_family": "sans", "align": "left",
  "text_color": "black", "background": "transparent"}'
layout barcode.lumeva '{"type": "barcode", "id": "code0001", "x": 24, "y": 20, "width": 140, "height": 80,
  "rotation": 0, "content": "123456789012", "barcode_type": "code128", "show_text": true, "text_size": 19,
  "invert": false, "background": "white"}'

layout rect.lumeva '{"type": "rect", "id": "rect0001", "x": 60, "y": 20, "width": 120, "height": 60, "rotation": 0,
  "fill": "black", "stroke": "transparent", "stroke_width": 2}'
layout qr.lumeva '{"type": "qr", "id": "qrco0001", "x": 48, "y": 16, "width": 70, "height": 70, "rotation": 0,
  "content": "https://", "invert": false, "background": "transparent"}'
picture=$(convert -size 96x64 radial-gradient:black-white png:- | base64 -w0)
layout picture.lumeva '{"type": "image", "id": "pict0001", "x": 100, "y": 30, "width": 96, "height": 64, "rotation": 0,
  "image_base64": "'"$picture"'", "invert": false, "background": "transparent"}'

# settings TAG_VIEW ZOOM: the view the next shots start with.
settings() {
    mkdir -p "$work/config/Orvanto"
    printf '[preview]\ntag_view=%s\nzoom=%s\n' "$1" "$2" >"$work/config/Orvanto/Lumeva.conf"
}
settings false 0

shot() {
    out=$1
    shift
    OUT=$out XDG_CONFIG_HOME=$work/config xvfb-run -a -s "-screen 0 ${SCREEN:-430x800}x24" sh -c '
        "$@" &
        pid=$!
        sleep 4
        import -window root "$OUT"
        kill "$pid"' sh "${SHOT_BIN:-$bin}" "$@"
    echo "$out"
}

shot "$root/docs/window-empty.png"
shot "$root/docs/window-text.png" "$work/text.lumeva"
shot "$root/docs/window-rect.png" "$work/rect.lumeva"
shot "$root/docs/window-picture.png" "$work/picture.lumeva"
shot "$root/docs/window-qr.png" "$work/qr.lumeva"
shot "$root/docs/window-barcode.png" "$work/barcode.lumeva"
layout fields.lumeva '{"type": "text", "id": "text0001", "x": 4, "y": 4, "width": 120, "height": 40, "rotation": 0,
  "text": "{{Name}}", "font_size": 30, "line_spacing": 8, "font_family": "sans", "align": "left",
  "text_color": "black", "background": "transparent"},
  {"type": "barcode", "id": "code0001", "x": 4, "y": 60, "width": 160, "height": 60, "rotation": 0,
  "content": "{{Nr}}", "barcode_type": "code39", "show_text": true, "text_size": 19, "invert": false,
  "background": "white"},
  {"type": "barcode", "id": "code0002", "x": 170, "y": 60, "width": 120, "height": 60, "rotation": 0,
  "content": "{{EAN}}", "barcode_type": "ean13", "show_text": true, "text_size": 19, "invert": false,
  "background": "white"}'
shot "$root/docs/window-fields.png" "$work/fields.lumeva"
long=$(printf 'x%.0s' $(seq 2400))
layout problems.lumeva '{"type": "barcode", "id": "code0001", "x": 130, "y": 20, "width": 150, "height": 80, "rotation": 0,
  "content": "4006989353724", "barcode_type": "ean13", "show_text": true, "text_size": 19, "invert": false,
  "background": "white"},
  {"type": "qr", "id": "qrco0001", "x": 8, "y": 8, "width": 100, "height": 100, "rotation": 0,
  "content": "'"$long"'", "invert": false, "background": "white"}'
shot "$root/docs/window-problems.png" "$work/problems.lumeva"
layout group.lumeva '{"type": "text", "id": "text0001", "x": 10, "y": 10, "width": 120, "height": 40, "rotation": 0,
  "text": "Angebot", "font_size": 30, "line_spacing": 8, "font_family": "sans", "align": "left",
  "text_color": "black", "background": "transparent"},
  {"type": "qr", "id": "qrco0001", "x": 150, "y": 20, "width": 70, "height": 70, "rotation": 0,
  "content": "https://", "invert": false, "background": "transparent"},
  {"type": "barcode", "id": "code0001", "x": 10, "y": 60, "width": 120, "height": 60, "rotation": 0,
  "content": "123456789012", "barcode_type": "code128", "show_text": true, "text_size": 14, "invert": false,
  "background": "white"}'
SHOT_BIN=$root/build/bin/lumeva_group_screenshot shot "$root/docs/window-group.png" "$work/group.lumeva"
settings true 0
shot "$root/docs/window-tag-view.png" "$work/text.lumeva"
settings true 4
SCREEN=1280x800 shot "$root/docs/window-zoom.png" "$work/picture.lumeva"
settings false 0
layout series.lumeva '{"type": "text", "id": "text0001", "x": 12, "y": 8, "width": 200, "height": 40, "rotation": 0,
  "text": "{{Artikel}}", "font_size": 30, "line_spacing": 8, "font_family": "sans", "align": "left", "bold": true,
  "text_color": "black", "background": "transparent"},
  {"type": "text", "id": "text0002", "x": 12, "y": 52, "width": 120, "height": 40, "rotation": 0,
  "text": "{{Preis}} €", "font_size": 36, "line_spacing": 8, "font_family": "sans", "align": "left",
  "text_color": "black", "background": "transparent"},
  {"type": "barcode", "id": "code0001", "x": 150, "y": 52, "width": 136, "height": 70, "rotation": 0,
  "content": "{{EAN}}", "barcode_type": "ean13", "show_text": true, "text_size": 14, "invert": false,
  "background": "white"}'
printf 'Artikel;Preis;EAN\nÄpfel, 1 kg;2,49;400638133393\nBirnen, 1 kg;2,99;400638133394\nKaffee 500 g;6,79;400638133395\nTee, grün;3,29;400638133396\nMilch 1 l;1,19;400638133397\n' >"$work/series.csv"
# Its own temporary folder goes with the script's (it is stopped, not ended).
TMPDIR=$work SHOT_BIN=$root/build/bin/lumeva_series_screenshot SCREEN=1066x800 shot "$root/docs/window-series.png" \
    "$work/series.lumeva" "$work/series.csv"
