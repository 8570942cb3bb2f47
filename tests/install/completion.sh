#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of lumeva-cli: what it offers after each kind of word.
# Arguments: SOURCE_DIR BIN_DIR
set -uo pipefail
source_dir=$1 bin=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumeva-completion-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

complete() { :; }  # the script registers itself; not needed here
# shellcheck source=/dev/null
source "$source_dir/packaging/lumeva-cli.bash"

# A lumeva-cli that lists readers as the PC/SC service would.
cat >"$tmp/fake-cli" <<'FAKE'
#!/bin/sh
[ "$1" = readers ] && printf 'Virtual PCD 00 00\nVirtual PCD 00 01\nDesk Reader 00 00\n'
FAKE
chmod +x "$tmp/fake-cli"
mkdir -p "$tmp/work/layouts"
touch "$tmp/work/a.lumeva" "$tmp/work/b.png" "$tmp/work/layouts/c.lumeva" "$tmp/work/preise.CSV" "$tmp/work/d.tsv"
cd "$tmp/work" || fail "no work folder"

offered() {
  COMP_WORDS=("$tmp/fake-cli" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _lumeva_cli
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

cases=(
  "re|readers render"
  "--v|--version"
  "render --|--data --force --format --help --output --rows --tag"
  "render a.lumeva --format |pbm png"
  "render a.lumeva --format p|pbm png"
  "render a.lumeva --rows |"
  "render a.lumeva --rows 1-3 -o x.png |a.lumeva layouts"
  "help |bitmap boxes check normalize readers render send series tags update"
  "help se|send series"
  "help render |"
  "bitmap --|--force --help --output"
  "normalize --|--help --output"
  "send -|--force --help --quiet --reader"
  "ch|check"
  "boxes -|--help"
  "render |a.lumeva layouts"
  "normalize layouts/|layouts/c.lumeva"
  "render a.lumeva -o |a.lumeva b.png d.tsv layouts preise.CSV"
  "render a.lumeva --data |d.tsv layouts preise.CSV"
  "send a.lumeva --reader Virtual|Virtual\\ PCD\\ 00\\ 00 Virtual\\ PCD\\ 00\\ 01"
  "send a.lumeva --reader Virtual\\ PCD\\ 00\\ 01|Virtual\\ PCD\\ 00\\ 01"
  "send a.lumeva --reader \"Desk|Desk\\ Reader\\ 00\\ 00"
  "se|send series"
  "series -|--all-readers --count --force --from --help --key --log --log-columns --quiet --reader --register --rows"
  "series a.lumeva --count |"
  "series a.lumeva --count 1-500 |a.lumeva layouts"
  "check -|--data --help --rows"
  "check a.lumeva --data |d.tsv layouts preise.CSV"
  "series a.lumeva preise.CSV --log x.csv --log-columns |"
  "series a.lumeva --rows 2,4 |d.tsv layouts preise.CSV"
  "series |a.lumeva layouts"
  "series a.lumeva |d.tsv layouts preise.CSV"
  "series a.lumeva --all-readers |d.tsv layouts preise.CSV"
  "series a.lumeva preise.CSV |a.lumeva layouts"
  "series a.lumeva preise.CSV --log |layouts preise.CSV"
  "series a.lumeva d.tsv --reader Desk|Desk\\ Reader\\ 00\\ 00"
  "up|update"
  "update -|--all-readers --bind-new --claim-seconds --force --help --key --quiet --reader --register"
  "update a.lumeva --key EAN |d.tsv layouts preise.CSV"
  "update a.lumeva preise.CSV --reader Desk|Desk\\ Reader\\ 00\\ 00"
  "update a.lumeva preise.CSV --register |layouts"
  "tags -|--help --json --key --register --stale"
  "tags |"
  "tags --stale |a.lumeva layouts"
  "tags --stale a.lumeva |d.tsv layouts preise.CSV"
  "readers |"
  "unknown |"
)
for c in "${cases[@]}"; do
  line=${c%%|*} want=${c#*|}
  # Split at the spaces bash splits at: not at an escaped one.
  read -r -a words <<<"${line//\\ /$'\1'}"
  words=("${words[@]//$'\1'/\\ }")
  [[ $line == *" " ]] && words+=("")
  got=$(offered "${words[@]}")
  [ "$got" = "$want" ] || fail "after '$line' offered '$got', not '$want'"
done

# The commands offered are the commands lumeva-cli has.
listed=$("$bin/lumeva-cli" --help | sed -n '/^Befehle:/,/^$/s/^  \([a-z]*\) .*/\1/p' | sort | tr '\n' ' ' | sed 's/ $//')
got=$(offered "" | tr ' ' '\n' | grep -v -e '^help$' -e '^--' | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$listed" ] || fail "the completion offers the commands '$got', lumeva-cli has '$listed'"
echo "completion offers what it should"
