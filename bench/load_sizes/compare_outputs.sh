#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares two builds of lumeva-cli on a table of layouts: normalize, render
# (with and without --force) and boxes must give the same bytes, messages and
# exit codes. The table: the examples, the fuzz corpus of layouts, the cases of
# make_cases.py and layouts of 31 and 33 MiB from make_layouts.py.
# Usage: compare_outputs.sh OLD_BIN_FOLDER NEW_BIN_FOLDER
set -eu
old=$1; new=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/cases" "$dir/old" "$dir/new"
cp "$root"/tests/fuzz/corpus/layout/* "$dir/cases/"
for f in "$root"/examples/*.lumeva; do [ -e "$f" ] && cp "$f" "$dir/cases/"; done
python3 "$here/make_cases.py" "$dir/cases" "$root/tests/fuzz/corpus/picture"
python3 "$here/make_layouts.py" "$dir/cases" 32.5 34.6

# Runs one command of one build; its output file, stdout, stderr and exit code
# land under the build's folder by case and step.
run() {
    build=$1; bin=$2; step=$3; case=$4; shift 4
    out=$dir/$build/$case.$step
    rc=0
    (cd "$dir" && "$bin/lumeva-cli" "$@" >"$out.stdout" 2>"$out.stderr") || rc=$?
    echo "$rc" >"$out.rc"
}

failed=0
for file in "$dir"/cases/*; do
    case=$(basename "$file")
    for build in old new; do
        eval bin=\$$build
        run "$build" "$bin" normalize "$case" normalize "$file" -o "$build/$case.normalize.out"
        run "$build" "$bin" render "$case" render "$file" -o "$build/$case.render.png"
        run "$build" "$bin" force "$case" render "$file" -o "$build/$case.force.png" --force
        run "$build" "$bin" boxes "$case" boxes "$file"
    done
    for f in "$dir"/old/"$case".*; do
        g=$dir/new/$(basename "$f")
        if [ ! -e "$g" ] || ! cmp -s "$f" "$g"; then
            echo "DIFFERENT: $(basename "$f")"
            failed=1
        fi
    done
    printf '%-44s normalize rc %s, render rc %s, --force rc %s, %s\n' "$case" \
        "$(cat "$dir/new/$case.normalize.rc")" "$(cat "$dir/new/$case.render.rc")" \
        "$(cat "$dir/new/$case.force.rc")" "$(head -c 90 "$dir/new/$case.normalize.stderr" | tr '\n' ' ')"
done
# Files only the new build wrote.
for g in "$dir"/new/*; do
    [ -e "$dir/old/$(basename "$g")" ] || { echo "ONLY NEW: $(basename "$g")"; failed=1; }
done
if [ "$failed" = 0 ]; then echo "all outputs identical"; else echo "outputs differ"; fi
exit "$failed"
