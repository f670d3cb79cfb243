#!/usr/bin/env bash
# The installed package's own tests (debian/tests), run by autopkgtest on the packages the package
# test built, in a clean minimal Debian root made with debootstrap from the machine's Debian
# mirror: the package installs there with only what it depends on, and its tests pass. The root
# needs root to enter, so as another user the test is skipped. The root's packages are kept in
# CACHE_DIR for the next run, and a mirror's hiccup is tried again.
# Usage: autopkgtest_test.sh PACKAGE_DIR VERSION CACHE_DIR
set -euo pipefail

packages=$1
version=$2
cache=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: a root to chroot into takes root"
    exit 0
fi
dsc=$packages/pipster_$version.dsc
deb=$packages/pipster_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$dsc" ] || [ ! -f "$deb" ]; then fail "no $dsc and $deb: the package test builds them"; fi

work=$(mktemp -d)
root=$work/root
# What is mounted in the root comes off before the root goes; a mount that stays keeps it.
unmount_all() {
    local mount
    awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/self/mounts | sort -r |
        while read -r mount; do umount "$mount"; done
}
cleanup() {
    if unmount_all; then
        rm -rf --one-file-system "$work"
    else
        echo "left $work: something in it stays mounted" >&2
    fi
}
trap cleanup EXIT

# The suite this machine runs, from the mirror its apt takes it from.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck disable=SC2016  # apt's own fields, not the shell's
mirror=$(LC_ALL=C apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(COMPONENT) $(TARGET_OF)' |
    awk -v suite="$suite" '$2 == suite && $3 == "main" && $4 == "deb" { print $1; exit }')
[ -n "$mirror" ] || fail "apt names no mirror of $suite main"
mkdir -p "$cache"
# fresh_root: a new minimal root, its packages from the cache where it has them
fresh_root() {
    local attempt
    unmount_all
    rm -rf --one-file-system "$root"
    for attempt in 1 2 3; do
        echo "a minimal $suite root from $mirror"
        debootstrap --variant=minbase --cache-dir="$(realpath "$cache")" "$suite" "$root" "$mirror" \
            >"$work/debootstrap.log" 2>&1 && break
        tail -n 20 "$work/debootstrap.log" >&2
        [ "$attempt" = 3 ] && fail "debootstrap failed three times"
        rm -rf --one-file-system "$root"
        sleep 10
    done
    mount -t proc proc "$root/proc"
    # autopkgtest's commands in the root keep this TMPDIR (the test's own, in the build folder).
    mkdir -p "$root${TMPDIR:-/tmp}"
}

# autopkgtest's statuses: 0 every test passed, 2 some were skipped, 4 and 6 some failed, 8 none
# ran; 12 (what the tests need would not install), 16 (the root failed) and 20 (anything else)
# are what a mirror's hiccup gives, and are tried again in a new root.
for attempt in 1 2; do
    fresh_root
    echo "autopkgtest on $(basename "$deb") and $(basename "$dsc")"
    status=0
    rm -rf "$work/results"
    autopkgtest --output-dir "$work/results" "$deb" "$dsc" -- chroot "$root" >"$work/autopkgtest.log" 2>&1 || status=$?
    case $status in 12 | 16 | 20) [ "$attempt" = 1 ] || break ;; *) break ;; esac
    tail -n 20 "$work/autopkgtest.log"
    echo "autopkgtest exited with $status: once more"
done
cat "$work/results/summary" 2>/dev/null || true
# 0: every test passed; 2: some were skipped; anything else failed.
if [ "$status" != 0 ]; then
    tail -n 60 "$work/autopkgtest.log" >&2
    fail "autopkgtest exited with $status"
fi
for test in version dice no-display; do
    grep -Eq "^$test +PASS" "$work/results/summary" || fail "$test did not pass: $(cat "$work/results/summary")"
done
echo PASS
