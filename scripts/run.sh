#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Lumeva.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${LUMEVA_BUILD_DIR:-build}
if [ -x "$BUILD_DIR/bin/lumeva" ]; then
  exec "$BUILD_DIR/bin/lumeva" "$@"
fi
exec "$BUILD_DIR/bin/lumeva-cli" --help
