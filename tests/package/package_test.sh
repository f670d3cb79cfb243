#!/usr/bin/env bash
# Builds the Debian package and lints it (scripts/package), checks its version and what it
# depends on; then, where the test command runs as root with CI=true, installs it with apt-get,
# starts the installed program on a display of its own, purges it and checks nothing is left.
# Usage: package_test.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail

source_dir=$1
version=$2
id=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"

# Into a folder of the test's own: a release lying in the tree's build/package stays as it is.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$source_dir/scripts/package" --out "$out" || fail "the package did not build, or lintian found errors or warnings"
deb=$out/pipster_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: is the version in debian/changelog the project's, $version?"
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
trap 'purge; end_session; rm -rf "$out"' EXIT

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
