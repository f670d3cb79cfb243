#!/usr/bin/env bash
# Every icon file has the sizes it is meant to have and is what scripts/make-icons makes from the
# drawing today, so an icon cannot go stale when the drawing changes.
# Usage: icons_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# shellcheck source=tests/support/helpers.sh
source tests/support/helpers.sh
need_tools identify convert rsvg-convert icotool icns2png png2icns
# shellcheck source=scripts/lib/icon-sizes.sh
source scripts/lib/icon-sizes.sh
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for size in "${png_sizes[@]}"; do
    [ "$(identify -format '%wx%h' "data/icons/$icon_id-$size.png")" = "${size}x$size" ] ||
        fail "$icon_id-$size.png is not ${size}x$size"
done
[ "$(identify -format '%m %wx%h %[channels]' data/icons/installer-welcome.bmp)" = "BMP3 $installer_size srgb" ] ||
    fail "installer-welcome.bmp is not an uncompressed $installer_size bitmap"
listed() { printf '%s\n' "$@" | sort -n | tr '\n' ' '; }
[ "$(icotool -l "data/icons/$icon_id.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | tr '\n' ' ')" = \
  "$(listed "${ico_sizes[@]}")" ] || fail "the .ico does not hold ${ico_sizes[*]}"
[ "$(icns2png -l "data/icons/$icon_id.icns" | sed -n "s/.* \([0-9]*\)x\1 32-bit icon.*/\1/p" | sort -n | tr '\n' ' ')" = \
  "$(listed "${icns_sizes[@]}")" ] || fail "the .icns does not hold ${icns_sizes[*]}"

scripts/make-icons "$fresh"
for file in "$fresh"/*; do
    cmp -s "$file" "data/icons/$(basename "$file")" ||
        fail "data/icons/$(basename "$file") is not what the drawing gives now: run scripts/make-icons"
done
echo PASS
