#!/usr/bin/env bash
# Builds the Debian source package and the package from it, both linted (scripts/package), into
# OUT_DIR, where the autopkgtest test takes them; checks the upstream tarball is the commit's git
# archive without debian/, that the build runs the tests (one that fails stops it; nocheck skips
# them, giving the same package), the package's version and what it depends on; then, where the
# test command runs as root with CI=true, installs it with apt-get, starts the installed program
# on a display of its own, purges it and checks nothing is left.
# Usage: package_test.sh SOURCE_DIR DEB_VERSION APP_ID OUT_DIR
set -euo pipefail

source_dir=$1
version=$2
id=$3
out=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"

# Into a folder of the test's own: a release lying in the tree's build/package stays as it is.
rm -rf "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$source_dir/scripts/package" --out "$out" || fail "the packages did not build, or lintian found tags"
deb=$out/pipster_${version}_$(dpkg --print-architecture).deb
dsc=$out/pipster_$version.dsc
if [ ! -f "$deb" ] || [ ! -f "$dsc" ]; then
    fail "no $deb and $dsc: is the version in debian/changelog the project's, $version?"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
grep -qx 'Format: 3.0 (quilt)' "$dsc" || fail "the source package is not 3.0 (quilt): $(cat "$dsc")"
# SHA256SUMS and BUILDINFO list every download of the release, and the sums hold.
for file in "$out"/pipster_*; do
    case $file in *.buildinfo | *.changes) continue ;; esac
    name=$(basename "$file")
    grep -q "  $name\$" "$out/SHA256SUMS" || fail "SHA256SUMS does not list $name"
    grep -q "^Downloads: .*\b$name\b" "$out/BUILDINFO" || fail "BUILDINFO does not list $name"
done
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"
grep -qx 'Testsuite: autopkgtest' "$dsc" || fail "the source package names no autopkgtest"
# The tags lintian may still give are those docs/installing.md lists for a sponsor.
read -ra owner_tags <<<"$(sed -n 's/^owner_tags=(\(.*\))$/\1/p' "$source_dir/scripts/package")"
[ ${#owner_tags[@]} -gt 0 ] || fail "scripts/package lists no owner_tags"
for tag in "${owner_tags[@]}"; do
    grep -q "\`$tag\`" "$source_dir/docs/installing.md" || fail "docs/installing.md does not list lintian's $tag"
done

if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
    echo "the upstream tarball is git archive's export of the commit, without debian/"
    mkdir "$scratch/orig" "$scratch/archive"
    tar -xJf "$out/pipster_${version%-*}.orig.tar.xz" -C "$scratch/orig"
    git -C "$source_dir" archive HEAD | tar -xf - -C "$scratch/archive"
    rm -r "$scratch/archive/debian"
    diff -r "$scratch/archive" "$scratch/orig/pipster-${version%-*}" >&2 ||
        fail "the upstream tarball differs from git archive HEAD"
fi

echo "the build runs the core's and widgets' tests: one that fails stops it, leaving no release"
echo "behind, and nocheck skips them"
tree=$scratch/tree
copy_tree "$source_dir" "$tree"
printf '\nTEST(PackageBuild, FailsOnPurpose) { FAIL() << "a test the package build must run"; }\n' \
    >>"$tree/tests/core/strtoint_test.cpp"
sed -i 's/^    void init() {$/    void init() { QFAIL("a widget test the package build must run");/' "$tree/tests/widgets/form_test.cpp"
grep -q 'QFAIL("a widget test' "$tree/tests/widgets/form_test.cpp" || fail "the test found no init() in form_test.cpp"
# Over the release just made: a failed build must not leave it looking whole.
cp -r "$out" "$scratch/broken"
# The same time as the first build, which this tree without git cannot tell.
SOURCE_DATE_EPOCH=$(date -u -d "$(deb_times "$deb" | head -n 1)" +%s)
export SOURCE_DATE_EPOCH
if "$tree/scripts/package" --out "$scratch/broken" >"$scratch/broken.log" 2>&1; then
    fail "a failing test did not stop the package build"
fi
if ! grep -q 'PackageBuild.FailsOnPurpose' "$scratch/broken.log" || ! grep -q 'form_test .*Failed' "$scratch/broken.log"; then
    fail "the failed build does not name the failing core and widget tests: $(tail -n 20 "$scratch/broken.log")"
fi
leftovers=$(cd "$scratch/broken" && { ls pipster_*.deb pipster_*.dsc SHA256SUMS BUILDINFO 2>/dev/null || true; })
[ -z "$leftovers" ] || fail "the failed build left the earlier release's $leftovers"
# Built from elsewhere, with --out a relative folder: there, not in the tree.
(cd "$scratch" && DEB_BUILD_OPTIONS=nocheck "$tree/scripts/package" --out nocheck) >"$scratch/nocheck.log" 2>&1 ||
    { tail -n 30 "$scratch/nocheck.log" >&2; fail "with nocheck the package did not build"; }
[ ! -e "$tree/nocheck" ] || fail "--out nocheck, given outside the tree, wrote into the tree"
cmp -s "$deb" "$scratch/nocheck/$(basename "$deb")" || fail "the package built with nocheck differs"
unset SOURCE_DATE_EPOCH

[ "$(dpkg-deb -f "$deb" Package)" = pipster ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
# Every time in it is the last commit's (the changelog's date is another).
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    expected=$(date -u -d "@$(git -C "$source_dir" log -1 --format=%ct)" '+%Y-%m-%d %H:%M:%S')
    times=$(deb_times "$deb")
    [ "$times" = "$expected" ] || fail "the package's files are dated $times, not the last commit's $expected"
fi
# What dpkg-shlibdeps found the program to link, Qt's widgets among it, and Qt's platforms, which
# Qt loads at run time (its GUI library only recommends them).
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libc6* && $depends == *qt6-qpa-plugins* ]] ||
    fail "depends on: $depends"

if [ "$(id -u)" != 0 ] || [ "${CI:-}" != true ]; then
    echo "SKIP installing the package: that changes the machine, so it runs only as root with CI=true"
    exit 0
fi

# shellcheck source=scripts/lib/x11-session.sh
source "$source_dir/scripts/lib/x11-session.sh"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install"; }
purged=0
purge() {
    [ "$purged" = 1 ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y pipster >"$work/purge.log" 2>&1
    purged=1
}
trap 'purge; end_session; rm -rf "$scratch"' EXIT

desktop-file-validate "/usr/share/applications/$id.desktop" || fail "installed desktop entry"
# A user's PATH on Debian holds /usr/games, where the entry's Exec finds the program.
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v pipster)" = \
  /usr/games/pipster ] || fail "pipster is not on a user's PATH"
start_display || fail "no display"
QT_QPA_PLATFORM=xcb /usr/games/pipster >"$work/pipster.log" 2>&1 &
pid=$!
pids+=("$pid")
find_form || fail "the installed program showed no window"
[ "$SIZE" = 1025x572 ] || fail "client area is $SIZE"

# It starts with only what its Depends bring in (as apt-get install --no-install-recommends
# gives): every Qt plugin the running window has loaded, and every library those plugins link,
# comes from a package in that closure or an essential one, which every Debian system has. (What
# other libraries open only if it is there, as libX11 does libXcursor, is left out.)
{
    LC_ALL=C apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances pipster | grep -v '^ ' | sed 's/:.*//'
    dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }'
} | sort -u >"$work/closure"
grep -qx libqt6widgets6 "$work/closure" || fail "apt-cache gave no closure of pipster's Depends"
mapfile -t plugins < <(awk '$6 ~ /\/qt6\/plugins\/.*\.so$/ { print $6 }' "/proc/$pid/maps" | sort -u)
printf '%s\n' "${plugins[@]}" | grep -q '/platforms/libqxcb\.so$' ||
    fail "the running program has not loaded Qt's X11 platform"
owner_of() { LC_ALL=C dpkg-query -S "$1" 2>/dev/null | grep -v '^diversion' | head -n 1 | sed 's/:.*//'; }
mapfile -t linked < <(LC_ALL=C ldd "${plugins[@]}" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u)
for file in "${plugins[@]}" "${linked[@]}"; do
    # (/lib is /usr/lib: dpkg knows each library by the one path its package gives.)
    owner=$(owner_of "$file" || owner_of "${file#/usr}" || owner_of "/usr$file") || fail "no package owns $file"
    grep -qxF "$owner" "$work/closure" || fail "pipster loads $file from $owner, which its Depends do not bring in"
done

purge || { cat "$work/purge.log" >&2; fail "apt-get purge"; }
for file in $files; do [ ! -e "$file" ] || fail "left after purging: $file"; done
[ ! -e /usr/share/doc/pipster ] || fail "left after purging: /usr/share/doc/pipster"
echo PASS
