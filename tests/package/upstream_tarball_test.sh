#!/usr/bin/env bash
# The release's upstream tarball stands alone, as a packager for another system meets it: it
# holds no debian/, and unpacked it configures, builds, passes the core tests, and installs
# pipster of RELEASE's version and date into a folder of its own; a packager's build with
# BUILD_TESTING=OFF needs no GoogleTest, installs into an absolute folder, ships no install record
# unless asked, and one asked for is taken away whole. A RELEASE day not written
# YYYY-MM-DD, or a debian/changelog beside it whose newest entry is of another version or day,
# stops the configure step.
# Usage: upstream_tarball_test.sh PACKAGES_DIR VERSION
set -euo pipefail
export LC_ALL=C

packages=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# said_in LOG TEXT: LOG says TEXT, which CMake may have wrapped over lines
said_in() { tr '\n' ' ' <"$1" | tr -s ' ' | grep -q "$2"; }

tarball=$packages/pipster_$version.orig.tar.xz
[ -f "$tarball" ] || fail "no $tarball: $(ls "$packages")"
tar -xf "$tarball" -C "$work"
tree=$work/pipster-$version
[ -f "$tree/RELEASE" ] || fail "the tarball has no pipster-$version/RELEASE"
[ ! -e "$tree/debian" ] || fail "the upstream tarball holds debian/"
release_date=$(sed -n 's/^Date: //p' "$tree/RELEASE")

echo "configures, builds, passes the core tests and installs"
cmake -S "$tree" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DPIPSTER_BUILD_BENCHMARKS=OFF \
    >"$work/configure.log" 2>&1 || { tail -n 30 "$work/configure.log" >&2; fail "the tarball does not configure"; }
cmake --build "$work/build" --parallel --target pipster core_tests random_test >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log" >&2; fail "the tarball does not build"; }
(cd "$work/build" && ctest -L core --output-on-failure >"$work/test.log" 2>&1) ||
    { tail -n 30 "$work/test.log" >&2; fail "the core tests fail in the tarball's build"; }
grep -q "100% tests passed, 0 tests failed out of [1-9]" "$work/test.log" || fail "no core test ran: $(tail -n 5 "$work/test.log")"
# Tests that read debian/ pass without it, the install test without the uninstaller; one that
# needs a git checkout says so and is skipped.
(cd "$work/build" && env -u PIPSTER_SKIP_NOTHING ctest -R '^(no_display|docs_paths|clang-format|install)$' \
    --output-on-failure >"$work/tarball-tests.log" 2>&1) ||
    { tail -n 30 "$work/tarball-tests.log" >&2; fail "a test fails for want of debian/ or git"; }
grep -Eq 'clang-format .*Skipped' "$work/tarball-tests.log" ||
    fail "clang-format was not skipped outside a git checkout: $(cat "$work/tarball-tests.log")"
for test in no_display docs_paths install; do
    grep -Eq "$test .*Passed" "$work/tarball-tests.log" || fail "$test did not pass: $(cat "$work/tarball-tests.log")"
done
cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "the tarball's build does not install"; }
"$work/prefix/bin/pipster" --version >"$work/version" || fail "the installed pipster --version failed"
grep -qxF "pipster $version" "$work/version" || fail "the installed pipster says $(cat "$work/version")"
grep -qF "<release version=\"$version\" date=\"$release_date\"/>" "$work/prefix/share/metainfo/org.pipster.Pipster.metainfo.xml" ||
    fail "the installed metainfo does not name release $version of $release_date"

echo "a packager's build: the tests and benchmarks off by CMake's own switch, no GoogleTest or"
echo "Google Benchmark needed, the program in an absolute folder, no install record unless asked"
[ -f "$tree/docs/packaging.md" ] || fail "the tarball has no docs/packaging.md"
cmake -S "$tree" -B "$work/packager" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    "-DCMAKE_INSTALL_BINDIR=$work/opt/pp/games" >"$work/packager.log" 2>&1 ||
    { tail -n 30 "$work/packager.log" >&2; fail "BUILD_TESTING=OFF does not configure without GoogleTest"; }
# (GoogleTest and Google Benchmark, never looked for, are named unused there.)
if sed -n '/not used by the project/,/^$/p' "$work/packager.log" | grep -qw BUILD_TESTING; then
    fail "the project ignores BUILD_TESTING"
fi
if cmake --build "$work/packager" --target help | grep -qE '(core_tests|random_test|tick_bench)'; then
    fail "BUILD_TESTING=OFF still builds tests or benchmarks"
fi
cmake --build "$work/packager" --parallel --target pipster >"$work/packager-build.log" 2>&1 ||
    { tail -n 30 "$work/packager-build.log" >&2; fail "the packager's build does not build"; }
DESTDIR=$work/staged cmake --install "$work/packager" --prefix /usr >"$work/staged.log" 2>&1 ||
    { cat "$work/staged.log" >&2; fail "the packager's build does not install under DESTDIR"; }
[ -x "$work/staged$work/opt/pp/games/pipster" ] || fail "pipster is not in the absolute folder: $(cd "$work/staged" && find . -name pipster)"
[ ! -e "$work/staged/usr/share/pipster" ] || fail "a packager's install ships $(cd "$work/staged/usr/share/pipster" && ls)"
# Asked for, the record names the absolute folder where it is, and the uninstaller takes it away.
cmake "$work/packager" -DPIPSTER_INSTALL_UNINSTALLER=ON >>"$work/packager.log" 2>&1 || fail "reconfiguring"
cmake --install "$work/packager" --prefix "$work/usr" >"$work/recorded.log" 2>&1 ||
    { cat "$work/recorded.log" >&2; fail "the install with its record failed"; }
cmake -P "$work/usr/share/pipster/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "uninstall.cmake failed"; }
if [ -e "$work/opt" ] || [ -e "$work/usr" ]; then
    fail "left after uninstalling: $(cd "$work" && find opt usr 2>/dev/null | head)"
fi

echo "a RELEASE day not written YYYY-MM-DD, as AppStream and the manual page take it, is refused"
cp "$tree/RELEASE" "$work/RELEASE"
for day in 2027-1-05 2027-01-5 2027-13-01 2027-00-10 2027-01-00 2027-01-32; do
    sed -i "s/^Date: .*/Date: $day/" "$tree/RELEASE"
    if cmake -S "$tree" -B "$work/refused" >"$work/refused.log" 2>&1; then fail "configured with the day $day"; fi
    said_in "$work/refused.log" "RELEASE.*\(has no line 'Date: YYYY-MM-DD'\|'s date is no day\)" ||
        fail "the day $day was refused for another reason: $(tail -n 20 "$work/refused.log")"
    rm -rf "$work/refused"
done
cp "$work/RELEASE" "$tree/RELEASE"

echo "a debian/changelog of another version or day beside it is refused"
mkdir "$tree/debian"
entry() { printf 'pipster (%s) unstable; urgency=medium\n\n  * x\n\n -- A <a@b.invalid>  %s\n' "$1" "$2"; }
stamp=$(date -u -d "$release_date 12:00:00" -R)
day_after=$(date -u -d "$release_date 12:00:00 next day" -R)
for case in "9.9.9-1|$stamp" "$version-1|$day_after" "$version|$stamp"; do
    entry "${case%%|*}" "${case#*|}" >"$tree/debian/changelog"
    if cmake -S "$tree" -B "$work/refused" >"$work/refused.log" 2>&1; then
        fail "configured beside a changelog entry ${case%%|*} of ${case#*|}"
    fi
    said_in "$work/refused.log" "debian/changelog's newest entry is not of RELEASE's version" ||
        fail "refused for another reason: $(tail -n 20 "$work/refused.log")"
    rm -rf "$work/refused"
done
entry "$version-1" "$stamp" >"$tree/debian/changelog"
cmake -S "$tree" -B "$work/agreed" -DPIPSTER_BUILD_TESTS=OFF >"$work/agreed.log" 2>&1 ||
    { tail -n 20 "$work/agreed.log" >&2; fail "refused a changelog entry of RELEASE's version and day"; }
rm -rf "$work/agreed"
echo "a day from the 1st to the 9th agrees, written with its leading 0 or without, as dpkg writes it"
sed -i "s/^Date: .*/Date: 2027-01-05/" "$tree/RELEASE"
for stamp in "Tue, 05 Jan 2027 12:00:00 +0000" "Tue, 5 Jan 2027 12:00:00 +0000"; do
    entry "$version-1" "$stamp" >"$tree/debian/changelog"
    cmake -S "$tree" -B "$work/agreed" -DPIPSTER_BUILD_TESTS=OFF >"$work/agreed.log" 2>&1 ||
        { tail -n 20 "$work/agreed.log" >&2; fail "refused 2027-01-05 beside a changelog of '$stamp'"; }
    rm -rf "$work/agreed"
done
echo PASS
