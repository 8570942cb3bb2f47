#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it on the layout reader and the
# composition for the given number of seconds (default 120).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-120}
BUILD_DIR=${LUMEVA_FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMEVA_FUZZ=ON -DLUMEVA_BUILD_TESTS=OFF -DLUMEVA_BUILD_BENCH=OFF
fi
cmake --build "$BUILD_DIR" --target fuzz_layout
mkdir -p fuzz-out/corpus
cp -n tests/fuzz/corpus/* fuzz-out/corpus/ 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
"$BUILD_DIR/bin/fuzz_layout" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=4096 \
  -artifact_prefix=fuzz-out/ fuzz-out/corpus
