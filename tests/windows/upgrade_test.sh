#!/usr/bin/env bash
# Installing over an installed pipster is all or nothing, under wine as a Windows user meets it:
# a second installer while one runs is refused at once; a newer version installed makes the
# pages ask before going back (/S goes on); a pipster.exe that another program holds is named,
# not called running, and one started through another drive letter is running; a DLL held open
# never leaves a copy of two versions; an uninstaller beside an installer is refused; an upgrade
# cut off at any moment is finished by the next install and undone by the uninstaller, the user's
# files in the folder kept; /D= with a drive's root installs in its pipster folder; without the
# room the new copy needs, /S refuses; and a disk that fills up half-way through gives back the
# installed copy whole, entry and shortcut included. (The last two need a small disk, a tmpfs
# mounted as root; elsewhere they are skipped.) The installed copy is marked, one byte more at the
# end of its pipster.exe, so that an old file shows among new ones.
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
status=0
wait "$setup" || status=$?
[ "$status" = 1 ] || fail "declining to go back ended with $status"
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
[ "$(quiet_uninstall)" = 6 ] || fail "a silent uninstall of a held pipster.exe did not end with status 6"
expect_unchanged "a silent uninstall of a held pipster.exe"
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

echo "pipster started from its folder by another drive letter is running, not held"
ln -s "$installed" "$WINEPREFIX/dosdevices/p:"
wine 'P:\pipster.exe' >>"$log" 2>&1 &
pids+=($!)
find_window '^Form1$' >/dev/null || fail "pipster did not start from P:"
before=$(installed_state)
[ "$(silently)" = 2 ] || fail "/S with pipster running from P: did not end with status 2"
expect_unchanged "/S with pipster running from P:"
wmctrl -c Form1
for _ in $(seq 300); do [ -z "$(running_here)" ] && break; sleep 0.2; done
rm "$WINEPREFIX/dosdevices/p:"

echo "an uninstaller started while an installer runs refuses with status 3"
before=$(installed_state)
wine "$installer" >>"$log" 2>&1 &
setup=$!
find_window '^pipster Setup ?$' >/dev/null || fail "the installer showed no page"
status=$(quiet_uninstall)
[ "$status" = 3 ] || fail "an uninstaller beside an installer ended with $status"
quit_pages "$setup"
expect_unchanged "an uninstaller beside an installer"

echo "an install cut off at any moment is finished by the next install, and undone by the uninstaller, with the user's files kept"
unzip_to "$packages/pipster-$version-windows-x64.zip" "$scratch/zip"
zip_copy=$scratch/zip/pipster-$version-windows-x64
# Every file of an installed copy: the zip's, and the uninstaller.
copy_files=$( (cd "$zip_copy" && find . -type f && echo ./Uninstall.exe) | sort)
uninstaller_copy=$scratch/Uninstall.exe
cp "$installed/Uninstall.exe" "$uninstaller_copy"
# The user's own files: beside pipster, in a folder of the user's, and in one of pipster's.
user_files=(notes.txt "my data/dice.txt" platforms/mine.txt)
# fresh_copy: pipster installed afresh and marked, with the user's files in its folder
fresh_copy() {
    rm -rf "$installed" "$installed".*
    run "$installer" /S || fail "installing afresh failed"
    mark "$installed/pipster.exe"
    mkdir "$installed/my data"
    for file in "${user_files[@]}"; do echo "$file" >"$installed/$file"; done
}
# new_copy FOLDER: a whole new copy there, as the installer makes it
new_copy() {
    mkdir "$1"
    cp -r "$zip_copy/." "$1"
    cp "$uninstaller_copy" "$1"
}
# cut_off MOMENT: the folders, entry and shortcut as an upgrade cut off at that moment leaves them
cut_off() {
    case $1 in
    "the new copy half unpacked")
        mkdir "$installed.new"
        cp "$zip_copy/pipster.exe" "$zip_copy/Qt6Core.dll" "$installed.new" ;;
    "the installed copy moved aside")
        mv "$installed" "$installed.old"
        new_copy "$installed.new" ;;
    "the new copy moved in")
        mv "$installed" "$installed.old"
        new_copy "$installed" ;;
    "the old copy's uninstaller run")
        mv "$installed" "$installed.old"
        new_copy "$installed"
        (cd "$installed.old" && xargs -d '\n' rm <<<"$copy_files" && find . -mindepth 1 -type d -empty -delete)
        wine reg delete "$uninstall_key" /f >>"$log" 2>&1
        rm "$programs/pipster.lnk" ;;
    esac
}
# expect_user_files WHAT: every file of the user's in the folder, as it was
expect_user_files() {
    for file in "${user_files[@]}"; do
        [ "$(cat "$installed/$file" 2>/dev/null)" = "$file" ] || fail "$1 lost the user's $file"
    done
    left=$(find "$drive_c/Program Files" -maxdepth 1 -name 'pipster.*')
    [ -z "$left" ] || fail "$1 left beside the folder: $left"
}
for moment in "the new copy half unpacked" "the installed copy moved aside" "the new copy moved in" \
    "the old copy's uninstaller run"; do
    echo "  cut off with $moment: installing again"
    fresh_copy
    cut_off "$moment"
    [ "$(silently)" = 0 ] || fail "installing after $moment failed"
    expect_user_files "installing after $moment"
    files=$(cd "$installed" && find . -type f | grep -vxF -f <(printf './%s\n' "${user_files[@]}") | sort)
    [ "$files" = "$copy_files" ] || fail "installing after $moment left a copy of other files: $(diff <(echo "$copy_files") <(echo "$files"))"
    if marked "$installed/pipster.exe"; then fail "installing after $moment left the old pipster.exe"; fi
    [ -f "$programs/pipster.lnk" ] || fail "installing after $moment left no shortcut"
    reg_query "$uninstall_key" | grep -Eq 'InstallLocation +REG_SZ +C:\\Program Files\\pipster$' ||
        fail "installing after $moment left no entry"

    echo "  cut off with $moment: uninstalling"
    fresh_copy
    cut_off "$moment"
    # The uninstaller a user finds: in the folder, or, with the folder moved aside, beside it.
    uninstaller=$installed/Uninstall.exe
    [ -f "$uninstaller" ] || uninstaller=$installed.old/Uninstall.exe
    run "$uninstaller" /S || fail "uninstalling after $moment failed"
    expect_user_files "uninstalling after $moment"
    files=$(cd "$installed" && find . -type f | sort)
    [ "$files" = "$(printf './%s\n' "${user_files[@]}" | sort)" ] || fail "uninstalling after $moment left: $files"
    [ ! -e "$programs/pipster.lnk" ] || fail "uninstalling after $moment left the shortcut"
    if wine reg query "$uninstall_key" >>"$log" 2>&1; then fail "uninstalling after $moment left the entry"; fi
done
echo "  a first install cut off half unpacked: installing again gives one version's files"
rm -rf "$installed" "$installed".*
wine reg delete "$uninstall_key" /f >>"$log" 2>&1 || true
mkdir "$installed.new"
cp "$zip_copy/pipster.exe" "$installed.new"
echo "another version's" >"$installed.new/Qt6Other.dll"
[ "$(silently)" = 0 ] || fail "installing after a first install cut off failed"
files=$(cd "$installed" && find . -type f | sort)
[ "$files" = "$copy_files" ] || fail "installing after a first install cut off left: $(diff <(echo "$copy_files") <(echo "$files"))"
rm -rf "$installed"

echo "/D= with a drive's root installs in its folder pipster; a folder that is no full path is refused with status 7"
mkdir "$scratch/f"
ln -s "$scratch/f" "$WINEPREFIX/dosdevices/f:"
# Beside a folder where nothing was installed, a folder named like the installer's is the user's.
mkdir "$scratch/f/pipster.old"
cp "$zip_copy/pipster.exe" "$scratch/f/pipster.old"
echo mine >"$scratch/f/pipster.old/notes.txt"
kept=$(cd "$scratch/f/pipster.old" && find . -printf '%p %s\n' | sort)
[ "$(silently "/D=F:\\")" = 0 ] || fail "/S /D=F:\\ failed"
[ "$(cd "$scratch/f/pipster.old" && find . -printf '%p %s\n' | sort)" = "$kept" ] ||
    fail "installing into F:\\pipster touched the user's F:\\pipster.old"
rm -r "$scratch/f/pipster.old"
[ -f "$scratch/f/pipster/pipster.exe" ] || fail "/S /D=F:\\ did not install into F:\\pipster: $(find "$drive_c/Program Files" "$scratch/f" -maxdepth 2)"
before=$(installed_state "$scratch/f")
[ "$(silently '/D=pipster')" = 7 ] || fail "/S /D=pipster did not end with status 7"
expect_unchanged "/S /D=pipster" "$scratch/f"
# (Through cmd, which hands the installer its line as it stands: wine would quote the spaces.)
batch back "\"Z:${installer//\//\\}\" /S /D=C:\\Program Files\\pipster" 'exit %errorlevel%'
run cmd /c 'C:\back.cmd' || fail "installing back into Program Files failed"
rm "$drive_c/back.cmd"
[ ! -e "$scratch/f/pipster" ] || fail "installing into another folder left F:\\pipster"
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
