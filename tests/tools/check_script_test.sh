#!/usr/bin/env bash
# scripts/check, the quick loop, runs what it says: its set-up level brings the tools it runs
# (clang-format, shellcheck and git among them, found by what the set-up would install on a
# machine with nothing), it builds the native and WebAssembly presets, runs the core and widget
# tests, the fast linters, the core as WebAssembly and the browser module's notices and size, and
# lets no test skip for want of a tool.
# Runs the scripts in a scratch tree with stand-ins for dpkg-query, sudo, id, cmake and ctest.
# Usage: check_script_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
copy_tree "$source_dir" "$work/tree"
mkdir "$work/bin"

echo "each set-up level names what its command runs"
# Nothing installed, a user who is not root and whom sudo refuses: the refusal names every package.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
cat >"$work/bin/id" <<'STANDIN'
#!/bin/sh
if [ "$1" = -u ]; then echo 1000; else echo user; fi
STANDIN
printf '#!/bin/sh\necho "Sorry, user may not run sudo on this machine." >&2\nexit 1\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
# wanted LEVEL: the package names that level would install, one a line
wanted() {
    local said
    said=$(PATH="$work/bin:$PATH" "$work/tree/scripts/setup-debian.sh" "$1" 2>&1) && fail "level '$1' was not refused"
    sed -n 's/^Installing \(.*\) needs root: .*/\1/p' <<<"$said" | tr ' ' '\n' | grep . ||
        fail "level '$1' said: $said"
}
for package in clang-format shellcheck git googletest nodejs clang-14 lld-14 qt6-base-dev cmake; do
    wanted check | grep -qxF "$package" || fail "the check level leaves out $package: $(wanted check | paste -sd ' ')"
done
for package in chromium wine weston; do
    if wanted check | grep -qxF "$package"; then fail "the check level brings $package, which check does not run"; fi
done
wanted "" | grep -qxF qt6-base-dev || fail "building pipster does not bring Qt"
if wanted "" | grep -qxF googletest; then fail "building pipster brings the tests' GoogleTest"; fi

echo "scripts/check builds both presets and runs the fast tests, none of them skipped"
rm "$work/bin/"*
cat >"$work/tree/scripts/setup-debian.sh" <<'STANDIN'
#!/bin/sh
echo "set-up $*" >>"$LOG"
STANDIN
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/sh
echo "cmake $*" >>"$LOG"
STANDIN
cat >"$work/bin/ctest" <<'STANDIN'
#!/bin/sh
echo "ctest $* skip-nothing=${PIPSTER_SKIP_NOTHING:-}" >>"$LOG"
STANDIN
chmod +x "$work/bin/"* "$work/tree/scripts/setup-debian.sh"
LOG=$work/log PATH="$work/bin:$PATH" "$work/tree/scripts/check" >"$work/out" 2>&1 ||
    fail "scripts/check failed: $(cat "$work/out")"
nproc=$(nproc)
cat >"$work/expected" <<EXPECTED
set-up check
cmake --preset default
cmake --build --preset default --parallel
cmake --preset web
cmake --build --preset web --parallel
ctest --preset default --parallel $nproc -L core|widgets skip-nothing=1
ctest --preset default -R ^(clang-format|shellcheck|docs_paths)$ skip-nothing=1
ctest --preset web --parallel $nproc -L core skip-nothing=1
ctest --preset web -R ^(web_notices|web_page_size)$ skip-nothing=1
EXPECTED
diff "$work/expected" "$work/log" || fail "scripts/check ran otherwise (above)"
echo PASS
