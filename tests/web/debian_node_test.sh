#!/usr/bin/env bash
# The browser version as Debian 12 builds and tests it with its own node (18): the WebAssembly
# core tests, the page's form written, and the page's form tests. Where the machine's node is
# another, Debian 12's is taken from its packages into SCRATCH, the machine left as it is.
# Usage: debian_node_test.sh SOURCE_DIR WEB_BUILD_DIR RENDER_RUN NODE_MODULES_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1 build=$2 render_run=$3 node_modules=$4 scratch=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C
mkdir -p "$scratch"

# Debian 12's versions of nodejs, newest first: bookworm's and its security updates'.
mapfile -t debian_versions < <(apt-cache madison nodejs | awk -F' *[|] *' '$3 ~ / bookworm[-/]/ {print $2}')
[ ${#debian_versions[@]} -gt 0 ] || fail "apt knows no nodejs of Debian 12 (bookworm): is this Debian 12?"
installed=$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null || true)
node=(node)
if ! printf '%s\n' "${debian_versions[@]}" | grep -qxF "$installed"; then
    version=${debian_versions[0]}
    root=$scratch/nodejs-$version
    if [ ! -x "$root/usr/bin/node" ]; then
        # libnode holds node itself; nodejs names the one it was built with.
        libnode=$(apt-cache show "nodejs=$version" | sed -n 's/^Depends:.*\(libnode[0-9]*\) (= [^)]*).*/\1/p' | head -n 1)
        [ -n "$libnode" ] || fail "nodejs $version names no libnode"
        rm -rf "$root.part" && mkdir -p "$root.part/debs"
        # apt checks what it fetches against the archive's signed lists; a mirror's hiccup is tried
        # again.
        for attempt in 1 2 3; do
            (cd "$root.part/debs" && apt-get download -q "nodejs=$version" "$libnode=$version") && break
            [ "$attempt" = 3 ] && fail "Debian's nodejs $version could not be downloaded"
            sleep 5
        done
        for deb in "$root.part"/debs/*.deb; do dpkg-deb -x "$deb" "$root.part"; done
        rm -rf "$root.part/debs"
        mv "$root.part" "$root"
    fi
    # Its built-in modules that Debian keeps apart, which the set-up installs.
    for module in acorn cjs-module-lexer undici; do
        [ -d "/usr/share/nodejs/$module" ] ||
            fail "Debian's node reads /usr/share/nodejs/$module: apt-get install node-$module"
    done
    node=(env "LD_LIBRARY_PATH=$root/usr/lib/x86_64-linux-gnu" "$root/usr/bin/node")
fi
said=$("${node[@]}" --version)
echo "node $said, Debian's $installed${root:+ (taken from $root)}"
[[ $said == v18.* ]] || fail "Debian 12's node says it is $said"
wasi=("${node[@]}" --no-warnings --experimental-wasi-unstable-preview1 "$source_dir/tests/web/run_wasi.mjs")

echo "the core's tests as WebAssembly"
"${wasi[@]}" "$build/tests/random_test" >"$scratch/random_test.log" 2>&1 ||
    fail "random_test under node $said: $(tail -n 20 "$scratch/random_test.log")"
"${wasi[@]}" "$build/tests/core_tests" >"$scratch/core_tests.log" 2>&1 ||
    fail "core_tests under node $said: $(tail -n 20 "$scratch/core_tests.log")"
grep -q '^\[  PASSED  \] [1-9]' "$scratch/core_tests.log" || fail "core_tests ran no test: $(tail -n 5 "$scratch/core_tests.log")"

echo "the page's form, written as the build writes it, the same bytes"
emulator=$(printf '%s;' "${wasi[@]}")
cmake "-DEMULATOR=${emulator%;}" "-DPAGE=$build/form_page" "-DIN=$source_dir/src/web/index.html.in" \
    "-DOUT=$scratch/index.html" -P "$source_dir/cmake/form_page.cmake" >"$scratch/form_page.log" 2>&1 ||
    fail "the page's form under node $said: $(cat "$scratch/form_page.log")"
cmp -s "$scratch/index.html" "$build/site/index.html" || fail "node $said wrote another page than the build's"

echo "the page's form tests, driven by node $said"
"${node[@]}" "$source_dir/tests/web/page_test.mjs" "$build/site" "$render_run" "$node_modules" \
    "$scratch/page" form >"$scratch/page.log" 2>&1 || fail "the page's tests under node $said: $(grep -v '^ok' "$scratch/page.log" | tail -n 30)"
grep -c '^ok' "$scratch/page.log" | sed 's/$/ checks passed/'
echo PASS
