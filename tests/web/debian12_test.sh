#!/usr/bin/env bash
# The browser version on Debian 12: built and tested with its own node (18), the page driven in
# the Chromium it was released with (150): the WebAssembly core tests, the page's form written,
# and the page's form tests. Where the machine has other versions (a newer node from elsewhere,
# Chromium's security updates), Debian 12's are taken from its packages into SCRATCH, the machine
# left as it is; apt checks what it fetches against the archive's signed lists.
# Usage: debian12_test.sh SOURCE_DIR WEB_BUILD_DIR RENDER_RUN NODE_MODULES_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1 build=$2 render_run=$3 node_modules=$4 scratch=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C
mkdir -p "$scratch"

# released PACKAGE: the version Debian 12 was released with (bookworm's own, not an update's)
released() {
    apt-cache madison "$1" | awk -F' *[|] *' '$3 ~ / bookworm\/main / { print $2; exit }'
}
# (apt fetches as its own user, who may not write here: root fetches as root.)
sandbox=()
[ "$(id -u)" != 0 ] || sandbox=(-o APT::Sandbox::User=root)
# unpacked VERSION PACKAGE...: the packages of that version unpacked into a folder of SCRATCH,
# once; prints the folder
unpacked() {
    local version=$1 root attempt deb
    shift
    root=$scratch/$1-$version
    if [ ! -d "$root" ]; then
        rm -rf "$root.part" && mkdir -p "$root.part/debs"
        for attempt in 1 2 3; do # a mirror's hiccup is tried again
            (cd "$root.part/debs" && apt-get download -q "${sandbox[@]}" "${@/%/=$version}" >/dev/null) && break
            [ "$attempt" = 3 ] && fail "Debian's $* $version could not be downloaded"
            sleep 5
        done
        for deb in "$root.part"/debs/*.deb; do dpkg-deb -x "$deb" "$root.part"; done
        rm -rf "$root.part/debs"
        mv "$root.part" "$root"
    fi
    echo "$root"
}

# node: Debian 12's own, as installed, or its newest (node 18 with Debian's security fixes).
mapfile -t node_versions < <(apt-cache madison nodejs | awk -F' *[|] *' '$3 ~ / bookworm[-/]/ { print $2 }')
[ ${#node_versions[@]} -gt 0 ] || fail "apt knows no nodejs of Debian 12 (bookworm): is this Debian 12?"
node_version=$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null || true)
node=(node)
if ! printf '%s\n' "${node_versions[@]}" | grep -qxF "$node_version"; then
    node_version=${node_versions[0]}
    # libnode holds node itself; nodejs names the one it was built with.
    libnode=$(apt-cache show "nodejs=$node_version" | sed -n 's/^Depends:.*\(libnode[0-9]*\) (= [^)]*).*/\1/p' | head -n 1)
    [ -n "$libnode" ] || fail "nodejs $node_version names no libnode"
    root=$(unpacked "$node_version" nodejs "$libnode")
    # Its built-in modules that Debian keeps apart, which the set-up installs.
    for module in acorn cjs-module-lexer undici; do
        [ -d "/usr/share/nodejs/$module" ] ||
            fail "Debian's node reads /usr/share/nodejs/$module: apt-get install node-$module"
    done
    node=(env "LD_LIBRARY_PATH=$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" "$root/usr/bin/node")
fi
# Chromium: the one Debian 12 was released with, the oldest the page is tested in.
chromium_version=$(released chromium)
[ -n "$chromium_version" ] || fail "apt knows no chromium of Debian 12 (bookworm)"
chromium=/usr/bin/chromium
if [ "$(dpkg-query -W -f='${Version}' chromium 2>/dev/null || true)" != "$chromium_version" ]; then
    # The program itself: /usr/bin/chromium is a script that starts the installed one.
    chromium=$(unpacked "$chromium_version" chromium chromium-common)/usr/lib/chromium/chromium
fi
said=$("${node[@]}" --version)
echo "node $said ($node_version), ${node[*]: -1}; $("$chromium" --version) ($chromium_version), $chromium"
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

echo "the page's form tests in that Chromium, driven by node $said"
PIPSTER_CHROMIUM=$chromium "${node[@]}" "$source_dir/tests/web/page_test.mjs" "$build/site" "$render_run" "$node_modules" \
    "$scratch/page" form >"$scratch/page.log" 2>&1 || fail "the page's tests under node $said: $(grep -v '^ok' "$scratch/page.log" | tail -n 30)"
grep -c '^ok' "$scratch/page.log" | sed 's/$/ checks passed/'
echo PASS
