#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the reference and bench_load_sizes on one core in one run, over the
# layouts in LUMEVA_LAYOUTS or, without it, over layouts made for the run.
# Usage: run.sh BUILD_BIN_FOLDER [CORE] [SIZES_MB...]
set -e
bin=$1; core=${2:-5}; shift 2 || shift $#
sizes=${*:-1 5 31 35 124 200}
here=$(dirname "$0")
dir=$LUMEVA_LAYOUTS
if [ -z "$dir" ]; then
    dir=$(mktemp -d)
    trap 'rm -rf "$dir"' EXIT
    python3 "$here/make_layouts.py" "$dir" $sizes
fi
taskset -c "$core" python3 "$here/reference.py" 5 "$dir"/*.lumeva
LUMEVA_LAYOUTS=$dir taskset -c "$core" "$bin/bench_load_sizes" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_filter="${LUMEVA_BENCH_FILTER:-.}" | grep -E 'median'
