#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix with DESTDIR, moves the installed
# tree to another place (so nothing of the build's bin/ lies beside the
# programs) and runs the installed programs from there.
# Arguments: BUILD_DIR VERSION LAYOUT NOTO_DIR LINKED_FONTS (1: font/ holds
# links to the Noto files of NOTO_DIR, 0: copies)
set -euo pipefail
build=$1 version=$2 layout=$3 noto_dir=$4 linked_fonts=$5

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumeva-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >/dev/null
mv "$tmp/stage/usr" "$tmp/moved"
prefix=$tmp/moved

for f in bin/lumeva bin/lumeva-cli bin/lumeva-virtual-tag \
         share/lumeva/font/NotoSans-Regular.ttf share/lumeva/Icons/orvanto.svg share/lumeva/Icons/send.svg \
         share/applications/de.orvanto.Lumeva.desktop share/metainfo/de.orvanto.Lumeva.metainfo.xml \
         share/mime/packages/lumeva.xml share/icons/hicolor/scalable/apps/de.orvanto.Lumeva.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-lumeva-layout.svg \
         share/man/man1/lumeva.1.gz share/man/man1/lumeva-cli.1.gz share/man/man1/lumeva-virtual-tag.1.gz \
         share/man/man5/lumeva.5.gz share/man/de/man1/lumeva.1.gz share/man/de/man1/lumeva-cli.1.gz \
         share/man/de/man1/lumeva-virtual-tag.1.gz share/man/de/man5/lumeva.5.gz \
         share/lumeva/layout.schema.json share/bash-completion/completions/lumeva-cli \
         share/lumeva/examples/preisschild.lumeva share/lumeva/examples/preisschild.csv \
         share/lumeva/examples/namensschild.lumeva share/lumeva/examples/namensschild.csv \
         share/lumeva/examples/regaletikett.lumeva share/lumeva/examples/regaletikett.csv; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
# The icons at every size of the theme, square, for the editor and its files.
if [ -e "$build/icons/hicolor" ]; then
  for size in 16 22 32 48 64 128 256; do
    for f in apps/de.orvanto.Lumeva.png mimetypes/application-x-lumeva-layout.png; do
      png=$prefix/share/icons/hicolor/${size}x$size/$f
      [ -e "$png" ] || fail "${png#"$prefix"/} was not installed"
      file -b "$png" | grep -q "PNG image data, $size x $size," || fail "${png#"$prefix"/} is $(file -b "$png")"
    done
  done
fi
if [ -e "$build/bin/liblumeva_camera_plugin.so" ]; then
  [ -e "$prefix/lib/lumeva/liblumeva_camera_plugin.so" ] || fail "the camera plugin was not installed"
fi
if [ -e "$build/bin/lumeva-svg-convert" ]; then
  [ -x "$prefix/lib/lumeva/lumeva-svg-convert" ] || fail "the SVG converter was not installed"
fi

# --version: the version, then the licence in the language of the messages.
licence_de="Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.
Dies ist freie Software: Sie dürfen sie ändern und weitergeben.
Es gibt KEINE GARANTIE, soweit gesetzlich zulässig."
licence_en="License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
for program in lumeva lumeva-cli lumeva-virtual-tag; do
  got=$("$prefix/bin/$program" --version)
  [ "$got" = "$program $version"$'\n'"$licence_de" ] || fail "$program --version printed '$got'"
  got=$(env -u LANGUAGE LC_ALL=en_US.UTF-8 "$prefix/bin/$program" --version)
  [ "$got" = "$program $version"$'\n'"$licence_en" ] || fail "$program --version under English printed '$got'"
done

# The fonts: links to the system's Noto files (which the build's font/ holds
# copies of), or copies; a link is absolute, so the moved tree keeps its fonts.
fonts=$(find "$prefix/share/lumeva/font" -name '*.ttf' | sort)
[ "$(printf '%s\n' "$fonts" | wc -l)" = 8 ] || fail "share/lumeva/font holds '$fonts' instead of the eight Noto faces"
for font in $fonts; do
  name=$(basename "$font")
  cmp -s "$font" "$build/bin/font/$name" || fail "the installed $name differs from the build's"
  if [ "$linked_fonts" = 1 ]; then
    [ -L "$font" ] && [ "$(readlink "$font")" = "$noto_dir/$name" ] || fail "$name is not a link to $noto_dir/$name"
  else
    [ -f "$font" ] && [ ! -L "$font" ] || fail "$name is not a copy"
  fi
done
if [ "$linked_fonts" = 1 ]; then
  copies=$(find "$prefix" -type f \( -name '*.ttf' -o -name '*.otf' \))
  [ -z "$copies" ] || fail "font files copied into the installed tree: $copies"
fi

# The installed lumeva-cli draws the text with the installed fonts: the same
# picture as the build's, and a different one once those fonts are gone.
"$build/bin/lumeva-cli" render "$layout" -o "$tmp/build.png"
(cd "$tmp" && "$prefix/bin/lumeva-cli" render "$layout" -o "$tmp/installed.png")
cmp -s "$tmp/build.png" "$tmp/installed.png" || fail "the installed lumeva-cli draws differently from the build's"
mv "$prefix/share/lumeva/font" "$tmp/font-away"
"$prefix/bin/lumeva-cli" render "$layout" -o "$tmp/without-fonts.png"
cmp -s "$tmp/build.png" "$tmp/without-fonts.png" && fail "the installed lumeva-cli found fonts outside its prefix"
mv "$tmp/font-away" "$prefix/share/lumeva/font"

# The installed programs find their English catalogues below the prefix; the
# tests' own German setting is replaced by an English one for this call.
[ -e "$prefix/share/lumeva/translations/app_en.qm" ] || fail "the English catalogues were not installed"
got=$(env -u LANGUAGE LC_ALL=en_US.UTF-8 "$prefix/bin/lumeva" --help | head -n 1)
[ "$got" = "Usage: lumeva [LAYOUT.lumeva]" ] || fail "the installed editor's help under English was '$got'"
got=$(LC_ALL=C.UTF-8 LANGUAGE=de "$prefix/bin/lumeva" --help | head -n 1)
[ "$got" = "Aufruf: lumeva [LAYOUT.lumeva]" ] || fail "the installed editor's help under German was '$got'"

# The editor's own misuse and a missing display end with a message, not a crash.
set +e
err=$(LC_ALL=C.UTF-8 LANGUAGE=de "$prefix/bin/lumeva" --bogus 2>&1 >/dev/null); code=$?
set -e
[ "$code" = 2 ] || fail "an unknown option of the editor ended with $code instead of 2"
[ "$(printf '%s\n' "$err" | head -n 1)" = "lumeva: Unbekannte Option „--bogus“." ] || fail "the editor said '$err' to an unknown option"
set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 LANGUAGE=de timeout 60 "$prefix/bin/lumeva" 2>&1); code=$?
set -e
[ "$code" = 1 ] || fail "the editor without a display ended with $code instead of 1"
case "$err" in "lumeva: Keine grafische Anzeige erreichbar"*) ;; *) fail "the editor without a display said '$err'" ;; esac

# The installed editor opens the layout and paints its window.
out=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen LUMEVA_FIRST_PAINT=exit timeout 60 "$prefix/bin/lumeva" "$layout")
[ "$out" = "painted" ] || fail "the installed editor printed '$out' instead of 'painted'"
# Without the camera plugin (the package lumeva without lumeva-camera) the
# editor starts and paints all the same.
rm -f "$prefix/lib/lumeva/liblumeva_camera_plugin.so"
out=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen LUMEVA_FIRST_PAINT=exit timeout 60 "$prefix/bin/lumeva" "$layout")
[ "$out" = "painted" ] || fail "the installed editor without the camera plugin printed '$out' instead of 'painted'"
echo "installed tree works from $prefix"
