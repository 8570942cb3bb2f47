#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package lumeva_<version>_amd64.deb into build/ (or
# $LUMEVA_BUILD_DIR). Install it with: apt-get install ./build/lumeva_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${LUMEVA_BUILD_DIR:-build}
(cd "$BUILD_DIR" && cpack -G DEB)
ls "$BUILD_DIR"/lumeva_*.deb
