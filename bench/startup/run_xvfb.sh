#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs bench_startup on a private Xvfb server, pinned to one core.
# Usage: run_xvfb.sh BUILD_BIN_FOLDER [CORE] [benchmark options...]
set -e
bin=$1; core=${2:-5}; shift 2 || shift $#
display=$(( ($$ % 400) + 600 ))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
DISPLAY=":$display" LUMEVA_BENCH_PLATFORM=xcb taskset -c "$core" "$bin/bench_startup" \
    --benchmark_filter='FirstPaint|BesideMinimal' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
