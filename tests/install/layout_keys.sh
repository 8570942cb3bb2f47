#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every key the layout file reader looks up or the writer writes has its item in
# lumeva(5), English and German, and its property in the JSON Schema.
# Arguments: SOURCE_DIR MAN_DIR (the English pages, the German ones in MAN_DIR/de)
set -euo pipefail
source_dir=$1 man_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

code=$source_dir/model/layout_file.cpp
entry=$source_dir/model/layout_entry.cpp
schema=$source_dir/packaging/layout.schema.json
# Read: _lookup(display, "key"), find("key") and the entry names the record
# reader knows (the NAMES table); written: doc["key"] and out.text("key", …) and
# the like for each member of an entry.
keys=$( { grep -oE '_lookup\([a-z]+, "[A-Za-z_]+"' "$code" | grep -oE '"[A-Za-z_]+"'
          grep -oE '(find|\[)\("?"[A-Za-z_]+"' "$code" | grep -oE '"[A-Za-z_]+"'
          grep -oE '\b(e|doc)\["[a-z_]+"\]' "$code" | grep -oE '"[a-z_]+"'
          grep -oE '\bout\.(text|whole|flag|picture)\("[a-z_]+"' "$code" | grep -oE '"[a-z_]+"'
          sed -n '/ NAMES = {/,/^};/p' "$entry" | grep -oE '"[A-Za-z_]+"'; } | tr -d '"' | sort -u)
[ "$(wc -l <<<"$keys")" -ge 40 ] || fail "found only these keys in $code and $entry: $keys"

for page in "$man_dir/lumeva.5" "$man_dir/de/lumeva.5"; do
  heads=$(awk 'head { print; head = 0 } /^\.T[PQ]/ { head = 1 }' "$page")
  for key in $keys; do
    grep -qE "^\.BR? ([^ ]+ \", \" )*$key( |$)" <<<"$heads" || fail "${page#"$man_dir"/} has no item for the key $key"
  done
done
for key in $keys; do
  grep -q "\"$key\": {" "$schema" || fail "the schema has no property $key"
done
echo "$(wc -w <<<"$keys") keys documented and in the schema"
