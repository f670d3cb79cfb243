#!/usr/bin/env bash
# The README's word for the page's size holds: what a first visit fetches to show and run the
# form (the page, its script and the module), rounded to kilobytes of 1000 bytes.
# Usage: page_size_test.sh SITE_DIR README
set -euo pipefail
export LC_ALL=C
site=$1 readme=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
bytes=$(cat "$site/index.html" "$site/pipster.js" "$site/pipster.wasm" | wc -c)
said=$(tr '\n' ' ' <"$readme" | grep -oE 'from a [0-9]+ KB page' | grep -oE '[0-9]+') ||
    fail "the README says no 'from a N KB page'"
kilobytes=$(((bytes + 500) / 1000))
[ "$said" = "$kilobytes" ] || fail "the README says the page is $said KB; it is $bytes bytes, $kilobytes KB"
echo "PASS: $bytes bytes, $kilobytes KB, as the README says"
