#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages split what the build installs: every installed file
# belongs to exactly one of debian/*.install, the camera plugin to
# lumeva-camera, and nothing lumeva ships links OpenCV, so the editor package
# works without the plugin package.
# Arguments: SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
command -v objdump >/dev/null || { echo "objdump is missing (binutils)"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumeva-split-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr >/dev/null

# The package an installed path goes to: an entry of a .install file claims the
# path itself and everything below it.
owners() {
  local path=$1 list entry
  for list in "$source_dir"/debian/*.install; do
    while IFS= read -r entry; do
      entry=${entry%/}
      [ -n "$entry" ] || continue
      case "$path" in "$entry" | "$entry"/*) basename "$list" .install ;; esac
    done <"$list"
  done
}

declare -A package_of
while IFS= read -r -d '' file; do
  path=${file#"$tmp/stage/"}
  found=$(owners "$path")
  [ -n "$found" ] || fail "$path is installed but in no package"
  [ "$(printf '%s\n' "$found" | wc -l)" = 1 ] || fail "$path is claimed by $(echo $found)"
  package_of[$path]=$found
done < <(find "$tmp/stage" \( -type f -o -type l \) -print0)

plugin=usr/lib/lumeva/liblumeva_camera_plugin.so
if [ -e "$build/bin/liblumeva_camera_plugin.so" ]; then
  [ "${package_of[$plugin]:-}" = lumeva-camera ] || fail "the camera plugin goes to '${package_of[$plugin]:-}'"
  objdump -p "$tmp/stage/$plugin" | grep -q 'NEEDED.*libopencv' || fail "the camera plugin links no OpenCV"
fi
for path in "${!package_of[@]}"; do
  [ "${package_of[$path]}" = lumeva ] || continue
  [ -f "$tmp/stage/$path" ] && [ ! -L "$tmp/stage/$path" ] || continue
  [ "$(head -c 4 "$tmp/stage/$path" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  if objdump -p "$tmp/stage/$path" | grep -q 'NEEDED.*libopencv'; then
    fail "$path of the package lumeva links OpenCV"
  fi
done
echo "${#package_of[@]} installed files, each in one package"
