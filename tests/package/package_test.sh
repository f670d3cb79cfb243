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

"$source_dir/scripts/package" || fail "the package did not build, or lintian found errors or warnings"
deb=$source_dir/build/package/pipster_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: is the version in debian/changelog the project's, $version?"
[ "$(dpkg-deb -f "$deb" Package)" = pipster ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
# What dpkg-shlibdeps found the program to link, Qt's widgets among it.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libc6* ]] || fail "depends on: $depends"

if [ "$(id -u)" != 0 ] || [ "${CI:-}" != true ]; then
    echo "SKIP installing the package: that changes the machine, so it runs only as root with CI=true"
    exit 0
fi

# shellcheck source=scripts/x11-session.sh
source "$source_dir/scripts/x11-session.sh"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install"; }
purged=0
purge() {
    [ "$purged" = 1 ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y pipster >"$work/purge.log" 2>&1
    purged=1
}
trap 'purge; end_session' EXIT

desktop-file-validate "/usr/share/applications/$id.desktop" || fail "installed desktop entry"
# A user's PATH on Debian holds /usr/games, where the entry's Exec finds the program.
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v pipster)" = \
  /usr/games/pipster ] || fail "pipster is not on a user's PATH"
start_display || fail "no display"
QT_QPA_PLATFORM=xcb /usr/games/pipster >"$work/pipster.log" 2>&1 &
pids+=($!)
find_form || fail "the installed program showed no window"
[ "$SIZE" = 1025x572 ] || fail "client area is $SIZE"

purge || { cat "$work/purge.log" >&2; fail "apt-get purge"; }
for file in $files; do [ ! -e "$file" ] || fail "left after purging: $file"; done
[ ! -e /usr/share/doc/pipster ] || fail "left after purging: /usr/share/doc/pipster"
echo PASS
