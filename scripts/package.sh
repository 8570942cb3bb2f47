#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages lumeva and lumeva-camera (with their automatic
# debug symbol packages) by dpkg-buildpackage from a copy of this source in
# build/deb/ (or $LUMEVA_DEB_DIR), where the .deb, .changes and .buildinfo
# files land, then checks them with lintian, which fails the script on any
# error or warning. Install with: apt-get install ./build/deb/lumeva*_amd64.deb
# The build needs no root; SOURCE_DATE_EPOCH, when unset, is the date of
# debian/changelog, so two builds of one source give the same packages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
out=${LUMEVA_DEB_DIR:-build/deb}
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
src=$out/lumeva-$upstream
rm -rf "$src"
mkdir -p "$src"

# The copy holds the files of the source (in a git checkout: the tracked and
# the new files that are not ignored), never a build folder.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude=./fuzz-out --exclude=./obj-\* --exclude=./debian/tmp -cf - . | tar -xf - -C "$src"
fi

case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)" ;;
esac
rm -f "$out"/lumeva*_"$version"_*
(cd "$src" && dpkg-buildpackage -us -uc -b)
changes=$out/lumeva_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
rm -rf "$src"
lintian --fail-on error,warning --display-info "$changes"
ls "$out"/*.deb
