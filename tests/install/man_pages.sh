#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages format without a warning and name every command and option
# the programs' own help lists.
# Arguments: BIN_DIR MAN_PAGE...
set -euo pipefail
bin=$1
shift
command -v man >/dev/null || { echo "man is missing (scripts/install-deps.sh)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man $page failed: $warnings"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

pages=("$@")
page_of() { local p; for p in "${pages[@]}"; do [ "$(basename "$p")" = "$1.1" ] && echo "$p"; done; }
# A name as roff writes it: every '-' escaped.
in_page() { grep -qF -- "${2//-/\\-}" "$(page_of "$1")" || fail "$1(1) does not mention $2"; }

for command in $("$bin/lumeva-cli" --help | sed -n '/^Befehle:/,/^$/s/^  \([a-z]*\) .*/\1/p'); do
  in_page lumeva-cli "$command"
done
for option in $("$bin/lumeva-virtual-tag" --help | grep -o -- '--[a-z-]*' | sort -u); do
  in_page lumeva-virtual-tag "$option"
done
for option in $("$bin/lumeva" --help | grep -o -- '--[a-z-]*' | sort -u); do
  in_page lumeva "$option"
done
echo "manual pages clean"
