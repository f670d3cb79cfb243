#!/usr/bin/env bash
# Installing over an installed pipster is all or nothing, under wine as a Windows user meets it:
# a second installer while one runs is refused at once; a newer version installed makes the
# pages ask before going back (/S goes on); a pipster.exe that another program holds is named,
# not called running; a DLL held open never leaves a copy of two versions; without the room the
# new copy needs, /S refuses; and a disk that fills up half-way through gives back the installed
# copy whole, entry and shortcut included. (The last two need a small disk, a tmpfs mounted as
# root; elsewhere they are skipped.) The installed copy is marked, one byte more at the end of its
# pipster.exe, so that an old file shows among new ones.
# Usage: upgrade_test.sh PACKAGE_DIR VERSION PROBE_EXE
set -euo pipefail

packages=$1
version=$2
probe_exe=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/wine.sh
source "$here/../support/wine.sh"
# shellcheck source=scripts/lib/x11-session.sh
source "$here/../../scripts/lib/x11-session.sh"
# The small disk is unmounted, once wine has let go of it, before its folder goes.
small=$scratch/small
unmount_small() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if mountpoint -q "$small"; then umount "$small"; fi
}
trap 'status=$?; unmount_small; end_session; (exit "$status"); end_wine' EXIT
installer=$packages/pipster-$version-windows-x64.exe

run wineboot -i || fail "wine could not make a prefix"
cp "$probe_exe" "$drive_c/windows_probe.exe"
start_display || fail "no display"
openbox >/dev/null 2>&1 &
pids+=($!)

run "$installer" /S || fail "the first install failed"
mark() { printf x >>"$1"; }
marked() { [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 78 ]; }
mark "$installed/pipster.exe"
# silently ARGS...: the installer's status, run with /S and the arguments (wine returns when it
# ends; a program holding a file goes on meanwhile)
silently() {
    local status=0
    wine "$installer" /S "$@" >>"$log" 2>&1 || status=$?
    echo "$status"
}
# quit_pages SETUP: Cancel on the page showing, and Yes to quitting
quit_pages() {
    key_on_page Escape
    key_on_page Return
    wait "$1" || true
}

echo "a second installer while one runs is refused at once, with status 3"
before=$(installed_state)
wine "$installer" >>"$log" 2>&1 &
first=$!
find_window '^pipster Setup ?$' >/dev/null || fail "the first installer showed no page"
status=0
timeout 60 wine "$installer" /S >>"$log" 2>&1 || status=$?
[ "$status" = 3 ] || fail "a second installer beside the first ended with $status"
quit_pages "$first"
expect_unchanged "two installers at once"

echo "a newer version installed: the pages ask before going back, and No changes nothing; /S goes on"
wine reg add "$uninstall_key" /v DisplayVersion /d 9.9.9 /f >>"$log" 2>&1
before=$(installed_state)
wine "$installer" >>"$log" 2>&1 &
setup=$!
question=$(controls 'pipster Setup')
grep -qx "Static: pipster 9.9.9 is installed; install the older $version over it?" <<<"$question" ||
    fail "the installer did not ask before going back from 9.9.9: $question"
key_on_page n
wait "$setup" || true
expect_unchanged "declining to go back"
[ "$(silently)" = 0 ] || fail "/S over a newer version failed"
reg_query "$uninstall_key" | grep -Eq "DisplayVersion +REG_SZ +$version\$" || fail "/S did not go back to $version"
mark "$installed/pipster.exe"

echo "a pipster.exe that another program holds open is named, not called running"
release=$scratch/release
wine "$drive_c/windows_probe.exe" hold 'C:\Program Files\pipster\pipster.exe' "Z:${release//\//\\}" >>"$log" 2>&1 &
holder=$!
for _ in $(seq 100); do [ -n "$(running_here 'windows_probe')" ] && break; sleep 0.1; done
sleep 1
before=$(installed_state)
[ "$(silently)" = 6 ] || fail "/S over a held pipster.exe did not end with status 6"
expect_unchanged "/S over a held pipster.exe"
wine "$installer" >>"$log" 2>&1 &
setup=$!
key_on_page Return # welcome
key_on_page Return # the folder: Install
question=$(controls 'pipster Setup')
grep -qx 'Static: C:\\Program Files\\pipster\\pipster.exe cannot be replaced: another program holds it open, or it is read-only. Close that program or clear the file.s read-only flag, then choose Retry.' <<<"$question" ||
    fail "the installer did not name the held pipster.exe: $question"
if grep -q 'is running' <<<"$question"; then fail "a held pipster.exe was called running: $question"; fi
key_on_page Escape # Cancel: back on the folder page
quit_pages "$setup"
expect_unchanged "the pages over a held pipster.exe"
touch "$release"
wait "$holder" || fail "the program holding pipster.exe failed"
rm "$release"

echo "a DLL held open by another program never leaves a copy of two versions"
mark "$installed/Qt6Core.dll"
wine "$drive_c/windows_probe.exe" hold 'C:\Program Files\pipster\Qt6Core.dll' "Z:${release//\//\\}" >>"$log" 2>&1 &
holder=$!
sleep 2
before=$(installed_state)
status=$(silently)
echo "  /S ended with $status"
case $status in
6) expect_unchanged "/S refused over a held DLL"
   marked "$installed/Qt6Core.dll" || fail "/S refused, but Qt6Core.dll is another" ;;
0) if marked "$installed/pipster.exe" || marked "$installed/Qt6Core.dll"; then
       fail "/S over a held DLL succeeded with files of the old copy"
   fi ;;
*) fail "/S over a held DLL ended with $status" ;;
esac
touch "$release"
wait "$holder" || fail "the program holding Qt6Core.dll failed"
rm "$release"
run "$installer" /S || fail "installing again after the DLL was let go failed"
left=$(find "$drive_c/Program Files" -maxdepth 1 -name 'pipster.*')
[ -z "$left" ] || fail "left beside the installed copy: $left"
mark "$installed/pipster.exe"

if [ "$(id -u)" != 0 ]; then
    echo "SKIP a disk that fills up: mounting a small disk needs root"
    echo PASS
    exit 0
fi
echo "on a small disk, /S refuses without the room the new copy needs, with status 5"
mkdir "$small"
mount -t tmpfs -o size=48m pipster-test "$small"
ln -s "$small" "$WINEPREFIX/dosdevices/e:"
[ "$(silently '/D=E:\pipster')" = 0 ] || fail "installing on E: failed"
[ -f "$small/pipster/pipster.exe" ] || fail "nothing installed on E:"
mark "$small/pipster/pipster.exe"
free_kib() { df --output=avail -k "$small" | tail -n 1 | tr -d ' '; }
fallocate -l "$(($(free_kib) - 4096))K" "$small/filler"
before=$(installed_state "$small")
[ "$(silently)" = 5 ] || fail "/S without the room did not end with status 5"
expect_unchanged "/S without the room" "$small"
rm "$small/filler"

echo "a disk that fills up half-way through gives back the installed copy whole"
before=$(installed_state "$small")
# Another program takes the rest of the disk as soon as the new copy begins.
(for _ in $(seq 600); do [ -d "$small/pipster.new" ] && break; sleep 0.02; done
 cat /dev/zero >"$small/filler" 2>/dev/null || true) &
filler=$!
status=$(silently)
wait "$filler"
rm "$small/filler"
[ "$status" = 4 ] || fail "the install on a full disk ended with $status"
expect_unchanged "the install on a full disk" "$small"
marked "$small/pipster/pipster.exe" || fail "the installed pipster.exe is not the one that was there"
[ "$(silently)" = 0 ] || fail "installing again with the room failed"
if marked "$small/pipster/pipster.exe"; then fail "installing again left the old pipster.exe"; fi
echo PASS
