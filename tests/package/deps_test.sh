#!/usr/bin/env bash
# What the set-up installs comes off again with docs/setup.md's one removal command: run as root with
# CI=true, it sets up one small package more than the project needs through
# scripts/setup-debian.sh, checks that it came in as pipster-deps' dependency, purges pipster-deps
# and what autoremove then takes, and compares the installed packages with those before.
# Usage: deps_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
extra=hello # small, and needed by nothing here
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 0; }

if [ "$(id -u)" != 0 ] || [ "${CI:-}" != true ]; then
    skip "installing and removing packages changes the machine: run only as root with CI=true"
fi
# Whole listings are read before they are searched: grep -q stops early, which under pipefail
# would fail the command that feeds it.
installed() { dpkg-query -W -f='${Package} ${Status}\n' | awk '$NF == "installed" { print $1 }' | sort; }
grep -qx pipster-deps <<<"$(installed)" && skip "pipster-deps is installed: this machine's set-up is in use"
grep -qx "$extra" <<<"$(installed)" && skip "$extra is installed already"
# What autoremove would take; what it took already before the test is left alone.
orphans() {
    apt-get -s autoremove -o APT::AutoRemove::SuggestsImportant=false | awk '$1 == "Remv" { print $2 }' | sort
}

work=$(mktemp -d)
# A failure halfway still takes off what the test put on.
trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y pipster-deps "$extra" >/dev/null 2>&1 || true
      rm -rf "$work"' EXIT
installed >"$work/before"
orphans >"$work/orphans-before"
# The project's set-up, in a copy of the tree (it reads debian/control), with one package more on
# its list.
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
copy_tree "$source_dir" "$work/tree"
sed -i "s/^packages=(/packages=($extra /" "$work/tree/scripts/setup-debian.sh"
"$work/tree/scripts/setup-debian.sh" >"$work/setup.log" 2>&1 || { cat "$work/setup.log" >&2; fail "set-up"; }
grep -q 'debconf: unable to initialize frontend' "$work/setup.log" && fail "debconf asked for a frontend"
grep -qx "$extra" <<<"$(installed)" || fail "$extra was not installed"
grep -qx "$extra" <<<"$(apt-mark showauto)" || fail "$extra is marked as installed by hand"

# docs/setup.md's removal: purge pipster-deps, then autoremove (suggestions not kept), less what
# was orphaned before.
DEBIAN_FRONTEND=noninteractive apt-get purge -y pipster-deps >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log" >&2; fail "purging pipster-deps"; }
mapfile -t brought < <(orphans | comm -13 "$work/orphans-before" -)
[ ${#brought[@]} -gt 0 ] || fail "autoremove would take nothing that pipster-deps brought"
DEBIAN_FRONTEND=noninteractive apt-get purge -y "${brought[@]}" >>"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log" >&2; fail "removing ${brought[*]}"; }
installed >"$work/after"
diff "$work/before" "$work/after" || fail "the installed packages differ from those before"
echo PASS
