#!/usr/bin/env bash
# The one date a release records: scripts/package refuses a SOURCE_DATE_EPOCH that is no time a
# zip can hold, before it builds anything; a tree exported with git archive carries its commit's
# time and builds with it; a date the caller names is the one the package holds.
# Usage: release_date_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "refuses a date that is not one, and leaves the release in its folder as it was"
mkdir "$work/release"
for file in pipster_0.1.0_amd64.deb pipster-0.1.0-windows-x64.exe SHA256SUMS BUILDINFO SIGNATURES; do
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
commit_time=$(git -C "$source_dir" log -1 --format=%ct)
# package_times TREE: the modification times of the files in the package it built, one a line
package_times() {
    dpkg-deb --fsys-tarfile "$1"/build/package/pipster_*.deb |
        tar -tv --full-time --utc | awk '$1 !~ /^d/ { print $4 " " $5 }' | sort -u
}
expect_times() { # TREE SECONDS WHAT
    local expected
    expected=$(date -u -d "@$2" '+%Y-%m-%d %H:%M:%S')
    [ "$(package_times "$1")" = "$expected" ] ||
        fail "$3: the package's files are dated $(package_times "$1" | paste -sd,), not $expected"
}

echo "an export of the last commit builds with the commit's time"
mkdir "$work/export"
git -C "$source_dir" archive HEAD | tar -xf - -C "$work/export"
[ "$(cat "$work/export/scripts/commit-time")" = "$commit_time" ] ||
    fail "git archive wrote '$(cat "$work/export/scripts/commit-time")' into scripts/commit-time, not $commit_time"
env -u SOURCE_DATE_EPOCH "$work/export/scripts/package" >"$work/export.log" 2>&1 ||
    { tail -n 30 "$work/export.log" >&2; fail "the export did not build"; }
expect_times "$work/export" "$commit_time" "built from an export"

echo "a date the caller names is the one the package holds"
SOURCE_DATE_EPOCH=1700000000 "$work/export/scripts/package" >"$work/named.log" 2>&1 ||
    { tail -n 30 "$work/named.log" >&2; fail "the export did not build with a date named"; }
expect_times "$work/export" 1700000000 "with SOURCE_DATE_EPOCH=1700000000"
grep -qx 'SOURCE_DATE_EPOCH: 1700000000' "$work/export/build/package/BUILDINFO" ||
    fail "BUILDINFO does not give the date: $(cat "$work/export/build/package/BUILDINFO")"
echo PASS
