#!/usr/bin/env bash
# The real program in a real window: types into the entries, clicks the buttons or presses them
# with Return and Enter (xdotool), reads the screen and compares the drawing area with the
# picture the run must leave. On X11 (Xvfb with a window manager), on Wayland (weston, shown on
# Xvfb through its X11 backend), or as a Windows pipster.exe under wine (in the WINEPREFIX set, on
# X11), with wine's own messages shown only if the test fails. RENDER_RUN is run as it is, in
# every case.
# Usage: real_window_test.sh PIPSTER RENDER_RUN [x11|wayland|wine]
set -euo pipefail

pipster=$1
render_run=$2
platform=${3:-x11}
tools=(Xvfb xdotool import compare identify /usr/bin/convert)
case $platform in
    x11) tools+=(openbox xwininfo wmctrl) ;;
    wine) tools+=(openbox xwininfo wmctrl wine) ;;
    wayland) tools+=(weston) ;;
    *) echo "unknown platform $platform" >&2; exit 2 ;;
esac
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
need_tools "${tools[@]}"

# shellcheck source=scripts/lib/x11-session.sh
source "$(dirname "$0")/../../scripts/lib/x11-session.sh"
fail() {
    echo "FAIL: $*" >&2
    if [ "$platform" = wine ]; then
        echo "wine's messages while pipster.exe ran:" >&2
        tail -n 40 "$work/pipster.log" >&2 || true
    fi
    exit 1
}

start_display || fail "no display"
if [ "$platform" != wayland ]; then
    # A window manager, so the window closes the way a user closes it.
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    if [ "$platform" = wine ]; then
        wine "$pipster" >"$work/pipster.log" 2>&1 &
    else
        QT_QPA_PLATFORM=xcb "$pipster" >"$work/pipster.log" 2>&1 &
    fi
    app=$!
    pids+=("$app")
    find_form || fail "no window named Form1"
    [ "$SIZE" = 1025x572 ] || fail "client area is $SIZE"
    if [ "$platform" = wine ]; then
        # Windows puts the window's frame at 268,261. Under a window manager wine leaves the frame
        # to it and puts the client area where Windows would: below a caption 23 pixels high.
        [ "$X,$Y" = 268,284 ] || fail "the client area is at $X,$Y, not 268,284"
    fi
else
    # A Wayland client cannot place its window: the compositor's kiosk shell shows it whole at
    # the output's top-left corner, which is the top-left corner of the X display.
    start_wayland 1025 572 || fail "no Wayland compositor"
    WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$pipster" >"$work/pipster.log" 2>&1 &
    app=$!
    pids+=("$app")
    X=0
    Y=0
fi
# Out of the drawing area's way (weston draws the pointer into the picture).
xdotool mousemove $((X + 1010)) $((Y + 560))

click_kocka() { click 951 75; }
click_zmaz() { click 951 130; }
# Label1 reaches 8 pixels into the drawing area, so the comparisons stop short of it.
shot() { import -window root -crop "837x480+$((X + 35))+$((Y + 56))" +repage "$1"; }
# same_pixels A B: whether the two pictures are the same; compare answers 1 for "they differ",
# and anything else, an error of its own, ends the test with its words.
same_pixels() {
    local status=0
    compare -metric AE "$1" "$2" null: >"$work/compare.out" 2>&1 || status=$?
    case $status in
    0) return 0 ;;
    1) return 1 ;;
    *) fail "compare could not compare $1 with $2: $(cat "$work/compare.out")" ;;
    esac
}
# wait_for EXPECTED SECONDS: until the drawing area shows exactly EXPECTED
wait_for() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        shot "$work/now.png"
        same_pixels "$1" "$work/now.png" && return 0
        sleep 0.25
    done
    cp "$work/now.png" "${TMPDIR:-/tmp}/pipster-real-window-last.png"
    fail "drawing area never showed $(basename "$1"); last screen in ${TMPDIR:-/tmp}/pipster-real-window-last.png"
}

render() {
    QT_QPA_PLATFORM=offscreen "$render_run" "$1" "${@:2}"
    /usr/bin/convert "$1" -crop 837x480+0+0 +repage "$1"  # not a stand-in earlier in PATH
}
render "$work/run1.png" run:30:4
render "$work/white.png" clear
render "$work/run2.png" run:30:4 clear run:30:4
render "$work/run3.png" run:30:4 clear run:30:4 clear run:-22:7

# Before anything is drawn the drawing area shows the window's background.
for _ in $(seq 50); do
    import -window root -crop "1x1+$((X + 10))+$((Y + 10))" +repage "$work/background.png"
    [ "$(identify -format '%[pixel:p{0,0}]' "$work/background.png")" != 'srgb(0,0,0)' ] && break
    sleep 0.1
done
for _ in $(seq 50); do
    shot "$work/start.png"
    [ "$(identify -format '%k' "$work/start.png")" = 1 ] && break
    sleep 0.1
done
[ "$(identify -format '%k' "$work/start.png")" = 1 ] || {
    cp "$work/start.png" "${TMPDIR:-/tmp}/pipster-real-window-last.png"
    fail "drawing area is not plain at start"
}
same_pixels "$work/start.png" "$work/white.png" && fail "drawing area white at start"
[ "$(identify -format '%[pixel:p{0,0}]' "$work/start.png")" = \
  "$(identify -format '%[pixel:p{0,0}]' "$work/background.png")" ] ||
    fail "drawing area differs from the window background at start"

echo "one run of 4 dice, sides 20 to 49"
type_into 904 180 30
type_into 904 258 4
click_kocka
wait_for "$work/run1.png" 30
sleep 2.5
shot "$work/after.png"
same_pixels "$work/run1.png" "$work/after.png" || fail "dice kept coming after 4"

echo "zmaz whitens the drawing area: Tab from the clicked kocka to zmaz, and Return"
xdotool key Tab Return
wait_for "$work/white.png" 5

echo "a second run draws on white, the generator going on where it stopped: kocka by Enter"
xdotool key shift+Tab KP_Enter
wait_for "$work/run2.png" 30

echo "a run with a negative first entry: sides 20 down to -1, small dice and dots, on white"
click_zmaz
type_into 904 180 -22
type_into 904 258 7
click_kocka
wait_for "$work/run3.png" 30

if [ "$platform" = wayland ]; then
    # Protocol lines aside (WAYLAND_DEBUG), the program says nothing.
    grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.pipster\.Pipster")' "$work/pipster.log" ||
        fail "the window does not carry the desktop entry's app id"
    grep -Eq 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, 1025, 572,' "$work/pipster.log" ||
        fail "the window's content is not 1025x572"
    if grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$work/pipster.log"; then fail "the program printed something"; fi
    echo "PASS"
    exit 0
fi

echo "closing the window during a run ends the program at once"
type_into 904 258 1000
click_kocka
sleep 1.5
wmctrl -c Form1
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "still running 5 s after the window was closed"
status=0
wait "$app" || status=$?
[ "$status" = 0 ] || fail "exit code $status"
# What wine itself prints goes there too.
if [ "$platform" = x11 ] && [ -s "$work/pipster.log" ]; then
    cat "$work/pipster.log" >&2
    fail "the program printed something"
fi
echo "PASS"
