#!/usr/bin/env bash
# The browser version's zip, as scripts/package web makes it from a copy of the tree: the site's
# files and the notices of what its WebAssembly holds, in one folder named for the version, and
# SHA256SUMS listing it.
# Usage: zip_test.sh SOURCE_DIR VERSION
set -euo pipefail
export LC_ALL=C

source_dir=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy_tree "$source_dir" "$work/tree"
"$work/tree/scripts/package" web --out "$work/out" >"$work/package.log" 2>&1 ||
    { tail -n 30 "$work/package.log" >&2; fail "scripts/package web failed"; }
zip=pipster-$version-web.zip
[ -f "$work/out/$zip" ] || fail "no $zip: $(ls "$work/out")"
(cd "$work/out" && cmake -E tar tf "$zip") | sort >"$work/listed"
printf "pipster-$version-web/%s\n" THIRD-PARTY-NOTICES.txt index.html manifest.webmanifest org.pipster.Pipster-256.png org.pipster.Pipster.svg pipster.js \
    pipster.wasm pipster.wasm.js service-worker.js | sort >"$work/expected"
diff "$work/expected" "$work/listed" >&2 || fail "the zip does not hold the site and its notices"
grep -q "  $zip\$" "$work/out/SHA256SUMS" || fail "SHA256SUMS does not list $zip"
(cd "$work/out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"
echo PASS
