#!/usr/bin/env bash
# On a laptop's screen, 1280 x 900, the whole window stays in view: where its place, (268, 261),
# would cut off the buttons and entries at the screen's right edge, it moves left just enough.
# "wine": pipster.exe under wine (in the caller's WINEPREFIX) at 150 % (144 DPI), where a scale
# of 1.5 would make the window 1538 x 858: the scale rounds down to 1.
# Usage: small_screen_test.sh PIPSTER [x11|wine]
set -euo pipefail

pipster=$1
platform=${2:-x11}
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
need_tools Xvfb openbox wmctrl xdotool xwininfo
# shellcheck source=scripts/lib/x11-session.sh
source "$(dirname "$0")/../../scripts/lib/x11-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

start_display 1280x900 || fail "no display"
openbox >/dev/null 2>&1 &
pids+=($!)
# The window manager in charge before the window comes: it places the window's frame.
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
case $platform in
x11) QT_QPA_PLATFORM=xcb "$pipster" >"$work/pipster.log" 2>&1 & ;;
wine)
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >"$work/pipster.log" 2>&1
    wine "$pipster" >>"$work/pipster.log" 2>&1 &
    ;;
*) echo "unknown platform $platform" >&2; exit 2 ;;
esac
pids+=($!)
find_form || fail "no window: $(tail -n 20 "$work/pipster.log")"
[ "$SIZE" = 1025x572 ] || fail "the client area is $SIZE, not 1025x572"
# The window settles where it is moved.
sleep 1
find_form
((X + 1025 <= 1280 && Y + 572 <= 900 && X >= 0 && Y >= 0)) ||
    fail "the client area lies at ($X, $Y), out of the 1280 x 900 screen"
echo PASS
