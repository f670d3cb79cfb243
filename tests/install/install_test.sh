#!/usr/bin/env bash
# Installs the build into two prefixes of a staging folder and checks what a desktop finds there:
# the program without a build-time library path, its desktop entry, its AppStream metainfo and
# its icons; then that uninstalling each prefix, from the prefix or from elsewhere, takes away
# what it got and the folders it made, but no one else's files; and that an install staged under
# DESTDIR stays there, its record naming only what lies inside the prefix. A build that installs
# no uninstaller (UNINSTALLER OFF, a packager's) ships no record and no uninstall.cmake.
# Usage: install_test.sh BUILD_DIR APP_ID ON|OFF
set -euo pipefail

build=$1
id=$2
uninstaller=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
need_tools desktop-file-validate appstreamcli identify readelf

stage=$root/usr/local  # not there yet: every folder of it is the install's own
home=$root/home/.local # already there, with another program's desktop entry
mkdir -p "$home/share/applications"
touch "$home/share/applications/other.desktop"
for prefix in "$stage" "$home" "$stage"; do cmake --install "$build" --prefix "$prefix" >/dev/null; done

share=$stage/share
for file in bin/pipster "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" "share/icons/hicolor/48x48/apps/$id.png" \
    "share/icons/hicolor/256x256/apps/$id.png"; do
    [ -f "$stage/$file" ] || fail "not installed: $file"
done

desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "metainfo"

# The entry, the metainfo and the icons must name one another as they are installed.
grep -qx "Exec=pipster" "$share/applications/$id.desktop" || fail "Exec is not pipster"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "Icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$share/metainfo/$id.metainfo.xml" || fail "metainfo does not launch $id.desktop"
for size in 48 256; do
    [ "$(identify -format '%wx%h' "$share/icons/hicolor/${size}x${size}/apps/$id.png")" = \
      "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done

if readelf -d "$stage/bin/pipster" | grep -E 'RPATH|RUNPATH'; then
    fail "the installed program carries a library path"
fi
if [ "$uninstaller" != ON ]; then
    [ ! -e "$share/pipster" ] || fail "a build without the uninstaller installed $(ls "$share/pipster")"
    echo "PASS (this build installs no uninstaller: uninstalling is not tested)"
    exit 0
fi
for file in uninstall.cmake install-record.txt; do
    [ -f "$share/pipster/$file" ] || fail "not installed: share/pipster/$file"
done
# One command a prefix takes away what that prefix got, and the folders it made there: the copy
# installed in the prefix, or one from any build folder, which keeps no record of its own.
cmake -P "$stage/share/pipster/uninstall.cmake" >/dev/null
[ ! -e "$root/usr" ] || fail "left after uninstalling $stage: $(cd "$root" && find usr)"
[ -x "$home/bin/pipster" ] || fail "uninstalling $stage took from $home"
# A folder the install made that now holds a file of someone else's stays, with that file.
touch "$home/share/metainfo/other.metainfo.xml"
mkdir "$root/other-build"
cp "$build/uninstall.cmake" "$root/other-build/"
cmake -DPREFIX="$home/" -P "$root/other-build/uninstall.cmake" >/dev/null
rm -r "$root/other-build"
left=$(cd "$root" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./home ./home/.local ./home/.local/share ./home/.local/share/applications ./home/.local/share/applications/other.desktop ./home/.local/share/metainfo ./home/.local/share/metainfo/other.metainfo.xml " ] ||
    fail "left after uninstalling $home: $left"
rm -r "${root:?}/home"

# A staged install writes everything, the record and uninstall.cmake among it, under DESTDIR and
# nothing under the prefix itself. The record names the folders made inside the prefix, not the
# staging folder's own ("." and ".." would be the prefix and above on the system it goes to), and
# takes the staged files and those folders away again.
DESTDIR=$root/dest cmake --install "$build" --prefix "$root/prefix" >/dev/null
[ ! -e "$root/prefix" ] || fail "an install into DESTDIR wrote $(cd "$root" && find prefix)"
staged=$root/dest$root/prefix
for file in bin/pipster share/pipster/uninstall.cmake share/pipster/install-record.txt; do
    [ -f "$staged/$file" ] || fail "not installed under DESTDIR: $file"
done
grep -qx 'folder share/pipster' "$staged/share/pipster/install-record.txt" ||
    fail "the staged record does not name share/pipster: $(cat "$staged/share/pipster/install-record.txt")"
if grep -E '^folder \.\.?(/\.\.)*$' "$staged/share/pipster/install-record.txt"; then
    fail "the staged record names the prefix or a folder above it"
fi
cmake -P "$staged/share/pipster/uninstall.cmake" >/dev/null
# What is left is the staging folder's own path to the prefix, empty.
[ -d "$staged" ] || fail "uninstalling the staged tree took the staging folder's own folders"
left=$(find "$root/dest" -mindepth 1 ! -type d; find "$staged" -mindepth 1)
[ -z "$left" ] || fail "uninstalling the staged tree left $left"
echo PASS
