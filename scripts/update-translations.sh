#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the English catalogues translations/<name>_en.ts from the code with
# lupdate: new texts come in unfinished, texts gone from the code go out, the
# translations already made stay. Fill in every new <translation> afterwards
# (Qt Linguist, or by hand; drop type="unfinished").
#
#   scripts/update-translations.sh                 every catalogue that exists
#   scripts/update-translations.sh app cli         these (created when missing)
#   scripts/update-translations.sh --into DIR ...  refresh copies in DIR and leave
#                                                  translations/ alone (the check
#                                                  of the tests does this)
#   LUPDATE=/path/to/lupdate                       another lupdate
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
into=""
if [ "${1:-}" = "--into" ]; then into=$2; shift 2; fi

# The files of each catalogue. The series dialog and the tag commands of the
# command line (with the results log of a series, and the register of tags) have catalogues of their own; the data table and the fields of a
# series belong to the command line's.
files_of() {
  case "$1" in
    app) find app -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) ! -name 'series_*' ;;
    series) find app -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) -name 'series_*' ;;
    camera) find camera \( -name '*.cpp' -o -name '*.h' \) ;;
    core) find model render check edit \( -name '*.cpp' -o -name '*.h' \) \
            ! -path 'model/data_table.*' ! -path 'model/layout_fields.*' ! -path 'model/text_encoding.*' ;;
    cli) find cli -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) \
           ! -name 'commands_tag.cpp' ! -name 'commands_series.cpp' ! -name 'results_log.*' \
           ! -name 'commands_register.cpp' ! -name 'register_options.*' ! -name 'series_readers.*' \
           ! -name 'series_rows.*'
         find model \( -name 'data_table.*' -o -name 'layout_fields.*' -o -name 'text_encoding.*' \) ;;
    tag) find tag tools register \( -name '*.cpp' -o -name '*.h' \)
         find cli -maxdepth 1 \( -name 'commands_tag.cpp' -o -name 'commands_series.cpp' -o -name 'results_log.*' \
           -o -name 'commands_register.cpp' -o -name 'register_options.*' -o -name 'series_readers.*' \
           -o -name 'series_rows.*' \) ;;
    *) echo "update-translations: unknown catalogue '$1' (app series camera core cli tag)" >&2; return 1 ;;
  esac
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for ts in translations/*_en.ts; do
    [ -e "$ts" ] || continue
    name=$(basename "$ts" _en.ts)
    names+=("$name")
  done
fi

for name in "${names[@]}"; do
  mapfile -t files < <(files_of "$name" | sort)
  if [ ${#files[@]} -eq 0 ]; then
    echo "update-translations: no files for '$name'" >&2
    continue
  fi
  ts=translations/${name}_en.ts
  if [ -n "$into" ]; then
    mkdir -p "$into"
    [ -e "$ts" ] && cp "$ts" "$into/"
    ts=$into/${name}_en.ts
  fi
  # -I .: the includes name their folder ("app/app.h"), and lupdate needs the
  # class declarations to give a tr() of a class in namespace lumeva its context.
  "$LUPDATE" -silent -I . -tr-function-alias translate+=tr_text -source-language de -target-language en \
    -locations none -no-obsolete "${files[@]}" -ts "$ts"
done
