#!/usr/bin/env bash
# scripts/new-version raises the version everywhere, and refuses the current one or a lower one,
# writing nothing. In a copy of the tree raised to 0.1.1, a year after the release in RELEASE (so
# in a new year, and maybe ahead of today): debian/copyright's years reach it; "deb" builds the
# package with scripts/package, lintian's checks among it, and checks its name, SHA256SUMS,
# BUILDINFO, the program's --version, the AppStream release and the manual page's date;
# "windows" configures the Windows build and checks the installer's and zip's name, the
# program's version resource and its manifest.
# Usage: version_test.sh SOURCE_DIR deb|windows [QT_DIR]
set -euo pipefail
export LC_ALL=C

source_dir=$1
mode=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
tree=$work/pipster
copy_tree "$source_dir" "$tree"
# The current version, or one below it, is refused, and nothing is written.
current=$(sed -n 's/^Version: //p' "$tree/RELEASE")
state() { cat "$tree/RELEASE" "$tree/debian/changelog" "$tree/debian/copyright"; }
before=$(state)
for version in "$current" 0.0.9; do
    status=0
    "$tree/scripts/new-version" "$version" >"$work/refused" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "scripts/new-version $version (the current version is $current) exited $status"
    grep -qx "$version is not above the current version, $current" "$work/refused" ||
        fail "scripts/new-version $version said: $(cat "$work/refused")"
    [ "$(state)" = "$before" ] || fail "scripts/new-version $version was refused but changed the files"
done
released=$(sed -n 's/^Date: //p' "$tree/RELEASE")
year=$((${released%%-*} + 1))
day=$year-${released#*-}
"$tree/scripts/new-version" 0.1.1 "$day" >/dev/null || fail "scripts/new-version refused 0.1.1 of $day"
# expect WHAT FILE LINE: FILE holds LINE exactly
expect() { grep -qxF -- "$3" "$2" || fail "$1 does not say '$3': $(head -c 2000 "$2")"; }
grep '^Copyright: ' "$tree/debian/copyright" | grep -v -- "-$year The pipster developers\$" &&
    fail "debian/copyright's years do not reach $year"

case $mode in
deb)
    # A day still to come is built with today's time on its files, which lintian, on today's
    # clock, would otherwise find ahead of it.
    dated=()
    [ "$(date -u -d "$day 12:00" +%s)" -le "$(date -u +%s)" ] || dated=(env "SOURCE_DATE_EPOCH=$(date -u +%s)")
    DEB_BUILD_OPTIONS=nocheck "${dated[@]}" "$tree/scripts/package" --out "$work/out" >"$work/package.log" 2>&1 ||
        { tail -n 30 "$work/package.log" >&2; fail "the raised version did not build"; }
    deb=pipster_0.1.1-1_$(dpkg --print-architecture).deb
    [ -f "$work/out/$deb" ] || fail "no $deb: $(ls "$work/out")"
    grep -q "  $deb\$" "$work/out/SHA256SUMS" || fail "SHA256SUMS does not list $deb"
    expect BUILDINFO "$work/out/BUILDINFO" "Version: 0.1.1-1"
    dpkg-deb -x "$work/out/$deb" "$work/root"
    "$work/root/usr/games/pipster" --version >"$work/version" || fail "the packaged pipster --version failed"
    expect "pipster --version" "$work/version" "pipster 0.1.1"
    expect "the AppStream metainfo" "$work/root/usr/share/metainfo/org.pipster.Pipster.metainfo.xml" \
        "    <release version=\"0.1.1\" date=\"$day\"/>"
    zcat "$work/root/usr/share/man/man6/pipster.6.gz" >"$work/pipster.6"
    expect "the manual page" "$work/pipster.6" \
        ".TH PIPSTER 6 \"$(LC_ALL=C date -u -d "$day" '+%B %Y')\" \"pipster 0.1.1\" \"Games\""
    ;;
windows)
    (cd "$tree" && PIPSTER_WINDOWS_QT=$3 cmake --preset windows -DPIPSTER_BUILD_TESTS=OFF) >"$work/configure.log" 2>&1 ||
        { tail -n 30 "$work/configure.log" >&2; fail "the raised version did not configure for Windows"; }
    build=$tree/build/windows
    expect "CPack's settings" "$build/CPackConfig.cmake" 'set(CPACK_PACKAGE_FILE_NAME "pipster-0.1.1-windows-x64")'
    expect "the version resource" "$build/pipster.rc" "FILEVERSION 0,1,1,0"
    expect "the version resource" "$build/pipster.rc" "PRODUCTVERSION 0,1,1,0"
    grep -q '"ProductVersion", "0.1.1"' "$build/pipster.rc" || fail "the version resource's ProductVersion"
    grep -q 'version="0.1.1.0"' "$build/pipster.manifest" || fail "the manifest's version"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
echo PASS
