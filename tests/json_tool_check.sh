#!/bin/sh
# Re-saves every .json file under the content folder with Python's json.tool,
# the command docs/content.md names for the canonical layout, and fails when
# that changes a byte. Skipped (status 77) without python3.
# usage: json_tool_check.sh CONTENT_DIR
set -u
command -v python3 >/dev/null 2>&1 || { echo "json.tool: python3 not found, skipped"; exit 77; }
list=$(mktemp) && saved=$(mktemp) || exit 1
trap 'rm -f "$list" "$saved"' EXIT
find "$1" -type f -name '*.json' | sort >"$list"
status=0
while IFS= read -r file; do
    if ! python3 -m json.tool --indent 2 --no-ensure-ascii "$file" >"$saved" || ! cmp -s "$file" "$saved"; then
        echo "json.tool: a re-save changes $file (- as checked in, + as json.tool writes it):"
        diff -u "$file" "$saved" | sed -n '3,22p'
        status=1
    fi
done <"$list"
exit $status
