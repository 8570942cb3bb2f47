#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages, English and German, format without a warning, and each
# program's page matches its own help in that language: every command and
# option the help names has an item in the page, and every option an item names
# is one the help names (a long name beside a short one the help names counts as
# its alias; -h and --help need no mention in the help).
# Arguments: BIN_DIR MAN_DIR (the English pages, the German ones in MAN_DIR/de)
set -euo pipefail
bin=$1 man_dir=$2
command -v man >/dev/null || { echo "man is missing (scripts/install-deps.sh)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

pages=("$man_dir"/*.[15] "$man_dir"/de/*.[15])
[ "${#pages[@]}" -ge 8 ] || fail "expected four pages in each language, found ${pages[*]}"
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man $page failed: $warnings"
  [ -z "$warnings" ] || fail "${page#"$man_dir"/}: $warnings"
done

# The options in a text, one per line: -x or --name, not inside a word.
options_in() { grep -oE -- '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u || true; }
# The head lines of a page's items (the line after .TP or .TQ), roff escapes
# and font changes taken out.
item_heads() { awk 'head { print; head = 0 } /^\.T[PQ]/ { head = 1 }' "$1" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g'; }

# help LANG PROGRAM [ARGS]: the program's help in that language.
help_in() {
  local lang=$1; shift
  if [ "$lang" = de ]; then LC_ALL=C.UTF-8 LANGUAGE=de "$@"; else env -u LANGUAGE LC_ALL=en_US.UTF-8 "$@"; fi
}

for lang in en de; do
  dir=$man_dir; [ "$lang" = de ] && dir=$man_dir/de
  for program in lumeva lumeva-cli lumeva-virtual-tag; do
    page=$dir/$program.1 name="$lang/$program.1"
    help=$(help_in "$lang" "$bin/$program" --help)
    if [ "$program" = lumeva-cli ]; then
      commands=$(sed -n '/^\(Befehle\|Commands\):/,/^$/s/^  \([a-z]*\) .*/\1/p' <<<"$help")
      [ -n "$commands" ] || fail "no commands in the help of lumeva-cli ($lang)"
      for command in $commands; do
        item_heads "$page" | grep -qE "^\.B[IR]? $command( |$)" || fail "$name has no item for the command $command"
        help+=$'\n'$(help_in "$lang" "$bin/lumeva-cli" "$command" --help)
      done
    fi
    known=$(options_in <<<"$help")
    heads=$(item_heads "$page")
    for option in $known; do
      options_in <<<"$heads" | grep -qx -- "$option" || fail "$name has no item for $option"
    done
    while read -r head; do
      named=$(options_in <<<"$head")
      for option in $named; do
        grep -qx -- "$option" <<<"$known" && continue
        case "$option" in -h | --help) continue ;; esac
        # --output beside -o: an alias of a short option the help names.
        if [[ $option == --* ]] && grep -qxE -- "-[a-z]" <<<"$named" &&
           grep -qx -- "$(grep -xE -- '-[a-z]' <<<"$named" | head -n 1)" <<<"$known"; then
          continue
        fi
        fail "$name names $option, which the help of $program does not"
      done
    done <<<"$heads"
  done
done
echo "manual pages clean and in line with the help"
