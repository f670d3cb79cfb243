#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop finds there: the program
# without a build-time library path, its desktop entry, its AppStream metainfo and its icons.
# Usage: install_test.sh BUILD_DIR APP_ID
set -euo pipefail

build=$1
id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage" >/dev/null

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
echo PASS
