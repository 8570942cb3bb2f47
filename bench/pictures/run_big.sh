#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time and peak memory of decoding big pictures into their mask: a 36-MP and a
# 100-MP PNG, each also interlaced, progressive JPEGs of 36, 60, 100 and 200 MP
# (colour 4:2:0; 200 MP also grey) and a 200-MP grey JPEG. Usage:
#   bench/pictures/run_big.sh BUILD_DIR [DECODE_BIG ...]
# The files are written by BUILD_DIR's decode_big and read by each DECODE_BIG
# given (another build's, to compare on the same files), else by that one.
set -euo pipefail
build=${1:?build folder}
shift
maker=$build/bin/decode_big
tools=("$@")
[ ${#tools[@]} -gt 0 ] || tools=("$maker")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$maker" make png 6000 6000 "$dir/png36.png"
"$maker" make png-interlaced 6000 6000 "$dir/png36i.png"
"$maker" make png 10000 10000 "$dir/png100.png"
"$maker" make png-interlaced 10000 10000 "$dir/png100i.png"
"$maker" make jpeg-progressive 6000 6000 "$dir/prog36.jpg"
"$maker" make jpeg-progressive 9000 6667 "$dir/prog60.jpg"
"$maker" make jpeg-progressive 12000 8333 "$dir/prog100.jpg"
"$maker" make jpeg-progressive 16000 12480 "$dir/prog200.jpg"
"$maker" make jpeg-progressive-grey 16000 12480 "$dir/prog200g.jpg"
"$maker" make jpeg-grey 16000 12480 "$dir/grey200.jpg"
for f in png36.png png36i.png png100.png png100i.png prog36.jpg prog60.jpg prog100.jpg prog200.jpg prog200g.jpg grey200.jpg; do
  for tool in "${tools[@]}"; do
    printf '%-12s %s\n  ' "$f" "$tool"
    /usr/bin/time -f '%e s elapsed, max resident %M kB' "$tool" mask "$dir/$f" 2>&1 | tr '\n' ' ' || true
    echo
  done
done
