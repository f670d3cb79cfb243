#!/usr/bin/env bash
# The one commit and date a release records: scripts/package refuses a SOURCE_DATE_EPOCH that is no
# time a zip can hold, before it builds anything; a tree exported with git archive carries its
# commit and its time and builds with them; a date the caller names is the one the package holds;
# SHA256SUMS and BUILDINFO list downloads of that commit and date only (those of the same commit
# built on another date are left out); a tree exported without a commit says which date it takes.
# The tree exported is the one in front of the test, uncommitted changes and all.
# Usage: release_date_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "refuses a date that is not one, and leaves the release in its folder as it was"
mkdir "$work/release"
for file in pipster_0.1.0-1_amd64.deb pipster-0.1.0-windows-x64.exe SHA256SUMS BUILDINFO SIGNATURES; do
    echo "an earlier $file" >"$work/release/$file"
done
release_state() { (cd "$work/release" && find . -printf '%p %s %T@\n' | sort && cat ./*); }
before=$(release_state)
for date in 2026-12-16 0 315532799 4354819200 99999999999 012345678 ' 1700000000' 1700000000x; do
    status=0
    SOURCE_DATE_EPOCH=$date "$source_dir/scripts/package" --out "$work/release" >"$work/out" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "SOURCE_DATE_EPOCH='$date': exit code $status"
    grep -q "^SOURCE_DATE_EPOCH must be a time in seconds since 1970 between 1980 and 2107, not '$date'\$" \
        "$work/out" || fail "SOURCE_DATE_EPOCH='$date' said: $(cat "$work/out")"
    [ "$(release_state)" = "$before" ] || fail "SOURCE_DATE_EPOCH='$date' was refused, but changed the release's folder"
done

git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    { echo "SKIP the rest: $source_dir is not a git checkout"; exit 0; }
# The tree in front of the test, its uncommitted changes too, as the one commit of a scratch
# repository: what is exported and built is what is being tested, not the last commit.
copy_tree "$source_dir" "$work/repo"
git -C "$work/repo" init -q
git -C "$work/repo" add -A
git -C "$work/repo" -c user.name="The pipster tests" -c user.email=tests@pipster.invalid commit -q -m "the tree under test"
source_dir=$work/repo
commit_time=$(git -C "$source_dir" log -1 --format=%ct)
# package_times TREE: the modification times in the package it built, one a line
package_times() { deb_times "$(echo "$1"/build/package/pipster_*.deb)"; }
expect_times() { # TREE SECONDS WHAT
    local expected
    expected=$(date -u -d "@$2" '+%Y-%m-%d %H:%M:%S')
    [ "$(package_times "$1")" = "$expected" ] ||
        fail "$3: the package's files are dated $(package_times "$1" | paste -sd,), not $expected"
}

deb_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
head=$(git -C "$source_dir" rev-parse HEAD)
windows=("pipster-${deb_version%-*}-windows-x64.exe" "pipster-${deb_version%-*}-windows-x64.zip")
# earlier_windows_build FOLDER COMMIT DATE: what a Windows build of that commit and date leaves in
# the folder (its downloads stood in for), for the .deb's build to find there.
earlier_windows_build() {
    mkdir -p "$1"
    echo "an installer" >"$1/${windows[0]}"
    echo "a zip" >"$1/${windows[1]}"
    echo "its signatures" >"$1/SIGNATURES"
    printf 'Version: %s\nCommit: %s\nSOURCE_DATE_EPOCH: %s\n\nDownloads: %s\nBuilt with:\n  nsis 3.08-3\n' \
        "$deb_version" "$2" "$3" "${windows[*]}" >"$1/BUILDINFO"
}

echo "an export of the last commit builds with the commit's time, and names the commit"
mkdir "$work/export"
git -C "$source_dir" archive HEAD | tar -xf - -C "$work/export"
[ "$(cat "$work/export/scripts/lib/commit-time")" = "$commit_time" ] ||
    fail "git archive wrote '$(cat "$work/export/scripts/lib/commit-time")' into scripts/lib/commit-time, not $commit_time"
release=$work/export/build/package
earlier_windows_build "$release" "$head" "$commit_time"
# (Dates are what is looked at: the build's tests, which the package test runs, are left out.)
export DEB_BUILD_OPTIONS=nocheck
env -u SOURCE_DATE_EPOCH "$work/export/scripts/package" >"$work/export.log" 2>&1 ||
    { tail -n 30 "$work/export.log" >&2; fail "the export did not build"; }
expect_times "$work/export" "$commit_time" "built from an export"
grep -qx "Commit: $head" "$release/BUILDINFO" || fail "BUILDINFO does not name the commit $head: $(cat "$release/BUILDINFO")"
echo "  and lists again the Windows downloads of the same commit and date"
for file in "${windows[@]}"; do
    grep -q "  $file\$" "$release/SHA256SUMS" || fail "SHA256SUMS left out $file, built from the same commit and date"
done
if ! grep -qx "Downloads: ${windows[*]}" "$release/BUILDINFO" || ! grep -qx '  nsis 3.08-3' "$release/BUILDINFO"; then
    fail "BUILDINFO left out what built the Windows downloads: $(cat "$release/BUILDINFO")"
fi

echo "a date the caller names is the one the package holds; downloads of another date are left out and named"
earlier_windows_build "$release" "$head" "$commit_time"
SOURCE_DATE_EPOCH=1700000000 "$work/export/scripts/package" >"$work/named.log" 2>&1 ||
    { tail -n 30 "$work/named.log" >&2; fail "the export did not build with a date named"; }
expect_times "$work/export" 1700000000 "with SOURCE_DATE_EPOCH=1700000000"
grep -qx 'SOURCE_DATE_EPOCH: 1700000000' "$release/BUILDINFO" ||
    fail "BUILDINFO does not give the date: $(cat "$release/BUILDINFO")"
for file in "${windows[@]}"; do
    if grep -q "$file" "$release/SHA256SUMS" "$release/BUILDINFO"; then fail "$file of another date is listed"; fi
done
grep -q "^Warning: ${windows[*]} in .* left out of SHA256SUMS and BUILDINFO: not built from this commit" "$work/named.log" ||
    fail "the Windows downloads of another date were not named: $(cat "$work/named.log")"
[ "$(cat "$release/SIGNATURES")" = "its signatures" ] || fail "the .deb's build changed the Windows downloads' SIGNATURES"

echo "a tree exported without a commit says which date it takes, unless one is named"
mkdir "$work/tree" "$work/bin"
git -C "$source_dir" archive 'HEAD^{tree}' | tar -xf - -C "$work/tree"
# (What it says comes before the build, which a failing stand-in cuts short.)
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-buildpackage"
chmod +x "$work/bin/dpkg-buildpackage"
changelog_date=$(date -u -d "@$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)" '+%Y-%m-%d %H:%M:%S UTC')
env -u SOURCE_DATE_EPOCH PATH="$work/bin:$PATH" "$work/tree/scripts/package" --out "$work/tree-out" >"$work/tree.log" 2>&1 &&
    fail "the stand-in build succeeded"
grep -q "^Warning: this tree is neither a git checkout nor a git archive export of a commit .* takes debian/changelog's date, $changelog_date" \
    "$work/tree.log" || fail "the tree export said: $(cat "$work/tree.log")"
env PATH="$work/bin:$PATH" SOURCE_DATE_EPOCH=1700000000 "$work/tree/scripts/package" --out "$work/tree-out" \
    >"$work/tree.log" 2>&1 && fail "the stand-in build succeeded"
if grep -q "^Warning: this tree" "$work/tree.log"; then fail "with a date named, the tree export still warned"; fi
echo PASS
