#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of decoding big pictures into their mask: a 100-MP PNG, the same
# interlaced, a 60-MP progressive JPEG and a 200-MP JPEG. Usage:
#   bench/pictures/run_big.sh BUILD_DIR [DECODE_BIG]
# DECODE_BIG defaults to BUILD_DIR/bench/pictures/decode_big; passing another
# build's program measures that one on the same files.
set -euo pipefail
build=${1:?build folder}
tool=${2:-$build/bench/pictures/decode_big}
maker=$build/bench/pictures/decode_big
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$maker" make png 10000 10000 "$dir/png100.png"
"$maker" make png-interlaced 10000 10000 "$dir/png100i.png"
"$maker" make jpeg-progressive 9000 6667 "$dir/prog60.jpg"
"$maker" make jpeg-grey 16000 12480 "$dir/grey200.jpg"
for f in png100.png png100i.png prog60.jpg grey200.jpg; do
  printf '%-12s ' "$f"
  /usr/bin/time -f '%e s elapsed, max resident %M kB' "$tool" mask "$dir/$f" 2>&1 | tr '\n' ' '
  echo
done
