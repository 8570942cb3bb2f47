#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian 12 package that building, running and testing Lumeva needs.
# Idempotent: packages already present are left alone. Must run as root (or via sudo).
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # core libraries
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libqt6svg6
  nlohmann-json3-dev libsimdjson-dev libfreetype-dev libharfbuzz-dev
  libqrencode-dev libzint-dev libzbar-dev libpcsclite-dev libjpeg-dev libpng-dev zlib1g-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-videoio-dev libopencv-objdetect-dev
  # the register of tags: SQLite, and PostgreSQL (client library; the server for the tests)
  libsqlite3-dev libpq-dev libssl-dev postgresql
  # run-time assets
  fonts-noto-core breeze-icon-theme qt6-translations-l10n
  # the translation tools: lupdate and lrelease, and their CMake package
  qt6-l10n-tools qt6-tools-dev
  # PC/SC service and the virtual reader used by the virtual tag
  pcscd vsmartcard-vpcd
  # tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth
  # the checks of the installed files: dpkg-shlibdeps, the desktop
  # entry and AppStream validators, the MIME database, the manual page formatter
  dpkg-dev file desktop-file-utils appstream shared-mime-info man-db groff-base
  # the JSON Schema of the layout file, checked against the layouts the programs write
  python3 python3-jsonschema
  # the Debian packages (scripts/package.sh): dh with cmake, and their check
  debhelper lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
