#!/usr/bin/env bash
# Every file or folder of the tree that the README and docs/ name (in backticks, or as a link)
# exists: a moved file shows here, not in a reader's search.
# Usage: docs_paths.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C
cd "$1"

pages=(README.md docs/*.md)
# A path of the tree: under one of its folders, with no wildcard, placeholder or option in it.
# shellcheck disable=SC2016  # the backticks are Markdown's, not the shell's
named=$(grep -ohE '`[^` ]+`|\]\([^) ]+\)' "${pages[@]}" | sed -E 's/^`|`$//g; s/^\]\(|\)$//g' |
        grep -E '^(\.\./)?(src|scripts|cmake|data|debian|tests|docs|bench)/[A-Za-z0-9_./+-]*$' |
        grep -vE '\.\.\.' | sort -u) || true
[ -n "$named" ] || { echo "FAIL: the pages name no path of the tree: the pattern is broken" >&2; exit 1; }
# The upstream tarball leaves debian/ out; the pages may name it all the same.
if [ ! -d debian ]; then
    named=$(grep -vE '^(\.\./)?debian/' <<<"$named" || true)
    echo "(no debian/ here: the paths named in it are not looked for)"
fi
missing=()
for path in $named; do
    # Links in docs/ are relative to docs/.
    [ -e "$path" ] || [ -e "docs/$path" ] || missing+=("$path")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: the README or docs/ name what the tree does not hold:" >&2
    for path in "${missing[@]}"; do
        echo "  $path ($(grep -lF -- "$path" "${pages[@]}" | paste -sd, -))" >&2
    done
    exit 1
fi
echo "PASS: $(wc -w <<<"$named") paths named, all there"
