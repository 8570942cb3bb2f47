#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry, the AppStream metainfo and the layout file type, checked with
# the desktop's own tools, and the file type as a program sees it.
# Arguments: SOURCE_DIR METAINFO MIME_TYPE_OF APP_ID
set -euo pipefail
source_dir=$1 metainfo=$2 mime_type_of=$3 app_id=$4
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)"; exit 77; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumeva-desktop-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop=$source_dir/packaging/$app_id.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=lumeva %f' "$desktop" || fail "the entry does not start 'lumeva %f'"

report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
! grep -q '^[EW]:' <<<"$report" || fail "appstreamcli: $report"
# One name for the entry, the metainfo and the icon.
grep -qx "Icon=$app_id" "$desktop" || fail "the entry's icon is not $app_id"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
# Every address lies below the home page, and every screenshot is one of docs/.
home=$(sed -n 's|.*<url type="homepage">\([^<]*\)</url>.*|\1|p' "$metainfo")
[ -n "$home" ] || fail "the metainfo has no home page"
for type in bugtracker translate; do
  grep -q "<url type=\"$type\">" "$metainfo" || fail "the metainfo has no $type address"
done
shots=0
while read -r address; do
  case "$address" in "$home"*) ;; *) fail "$address lies outside the project's pages $home" ;; esac
  case "$address" in
    "${home}docs/"*.png)
      [ -f "$source_dir/docs/${address#"${home}docs/"}" ] || fail "the screenshot $address is not in docs/"
      shots=$((shots + 1)) ;;
  esac
done < <(grep -o 'https\?://[^<"]*' "$metainfo")
[ "$shots" -gt 0 ] || fail "the metainfo shows no screenshot from docs/"

# The type of the entry is the type of the database; the database resolves
# layout files by name and by content.
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$source_dir/packaging/lumeva-mime.xml")
grep -qx "MimeType=$type;" "$desktop" || fail "the entry does not open $type"
mkdir -p "$tmp/share/mime/packages" "$tmp/home"
cp "$source_dir/packaging/lumeva-mime.xml" "$tmp/share/mime/packages/lumeva.xml"
update-mime-database "$tmp/share/mime" || fail "update-mime-database refused the type"
layout='{"format": "lumeva-layout", "version": 2, "objects": []}'
printf '%s' "$layout" >"$tmp/price.lumeva"
printf '%s' "$layout" >"$tmp/no-extension"
printf '%s' '{"format": "other"}' >"$tmp/other.lumeva"
printf '%s' '{"format": "other"}' >"$tmp/other"
printf '%s' "$layout" >"$tmp/named.json"
cases=(
  "price.lumeva|$type"
  "no-extension|$type"
  "other.lumeva|$type"
  "named.json|application/json"
)
for c in "${cases[@]}"; do
  file=${c%%|*} want=${c#*|}
  got=$(XDG_DATA_HOME=$tmp/home XDG_DATA_DIRS=$tmp/share:/usr/share "$mime_type_of" "$tmp/$file")
  [ "$got" = "$want" ] || fail "$file is $got, not $want"
done
got=$(XDG_DATA_HOME=$tmp/home XDG_DATA_DIRS=$tmp/share:/usr/share "$mime_type_of" "$tmp/other")
[ "$got" != "$type" ] || fail "a file without the format id is taken for a layout"
echo "desktop entry, metainfo and file type valid"
