#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a libFuzzer target with clang (address and undefined-behaviour checks,
# no recovery, so every fault is saved as a crash input) and runs it for the
# given number of seconds.
#   scripts/fuzz.sh [SECONDS] [layout|picture|data_table]   (defaults: 120, layout)
# Seeds come from tests/fuzz/corpus/<target>/; the growing corpus and any crash-*,
# timeout-* or oom-* inputs land in fuzz-out/<target>/. Copy crash inputs into
# tests/fuzz/corpus/<target>/ so the replay test keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-120}
TARGET=${2:-layout}
case "$TARGET" in
  layout|picture|data_table) ;;
  *) echo "unknown fuzz target '$TARGET' (layout, picture or data_table)" >&2; exit 2 ;;
esac
if ! command -v clang++ >/dev/null 2>&1; then
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get install -y clang
fi
BUILD_DIR=${LUMEVA_FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMEVA_FUZZ=ON -DLUMEVA_BUILD_TESTS=OFF -DLUMEVA_BUILD_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --target "fuzz_$TARGET"
OUT=fuzz-out/$TARGET
mkdir -p "$OUT/corpus"
cp -n tests/fuzz/corpus/"$TARGET"/* "$OUT/corpus/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
# The decoders' warnings about damaged input would flood the log and slow the run.
export QT_LOGGING_RULES=${QT_LOGGING_RULES:-*=false}
# Leak reports would come from the toolkit's process-lifetime caches, not from a fault.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# -len_control=0 lets mutations reach -max_len at once instead of growing the
# limit slowly from the seed sizes; -rss_limit_mb is the memory goal, -timeout
# catches hangs (20 s, since the address checker makes large glyphs and pictures
# 10-20 times slower than the normal build, where such inputs take well under a second).
"$BUILD_DIR/bin/fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -len_control=0 \
  -rss_limit_mb=1500 -timeout=20 -print_final_stats=1 -artifact_prefix="$OUT/" "$OUT/corpus"
