#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a catalogue lacks the English of a text: one that is marked
# unfinished, or one in the code that the catalogue does not hold yet (found by
# refreshing copies of the catalogues from the code in a temporary folder).
# Arguments: SOURCE_DIR LUPDATE
set -euo pipefail
source_dir=$1
export LUPDATE=$2

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumeva-catalogues-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

bash "$source_dir/scripts/update-translations.sh" --into "$tmp"
status=0
for ts in "$tmp"/*_en.ts; do
  [ -e "$ts" ] || continue
  # The source texts of the messages whose translation is unfinished or empty.
  missing=$(awk '
    /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
    /<translation type="unfinished"/ || /<translation><\/translation>/ { print "  " source }
  ' "$ts")
  if [ -n "$missing" ]; then
    echo "translations/$(basename "$ts") has texts without English:" >&2
    echo "$missing" >&2
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "Run scripts/update-translations.sh and fill in the translations." >&2
fi
exit $status
