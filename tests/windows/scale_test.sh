#!/usr/bin/env bash
# pipster.exe from the zip, under wine, at each scale Windows offers on a 1920 x 1080 and on a
# 2560 x 1440 screen (LogPixels 120 to 192), and at 250 % on 3840 x 2160: the window, frame and
# all, lies in its screen's free area, as windows_probe reads them; it is drawn at a whole factor
# (its client area that many times 1025 x 572), 2 wherever 2 fits and 1 elsewhere; and every word
# of its buttons and labels reads whole, right of the drawing area, off a screenshot (tesseract).
# Usage: scale_test.sh PACKAGE_DIR VERSION PROBE_EXE
set -euo pipefail

packages=$1
version=$2
probe_exe=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine Xvfb import convert tesseract; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup-debian.sh test" >&2; exit 1; }
done
# shellcheck source=tests/support/wine.sh
source "$here/../support/wine.sh"
run wineboot -i || fail "wine could not make a prefix"
cp "$probe_exe" "$drive_c/windows_probe.exe"
unzip_to "$packages/pipster-$version-windows-x64.zip" "$scratch/zip"
pipster="$scratch/zip/pipster-$version-windows-x64/pipster.exe"
words=(kocka zmaz najvacsia mozna dlzka strany pocet kociek)

# at_scale DPI WIDTH HEIGHT FACTOR: one screen, a display of its own filled by wine's desktop,
# which draws the windows' frames as Windows does
at_scale() (
    local dpi=$1 width=$2 height=$3 factor=$4
    # shellcheck source=scripts/lib/x11-session.sh
    source "$here/../../scripts/lib/x11-session.sh"
    trap 'wineserver -k 2>/dev/null || true; end_session' EXIT
    start_display "${width}x$height" || fail "no display"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >>"$log" 2>&1
    desktop=(explorer "/desktop=pipster,${width}x$height")
    wine "${desktop[@]}" "$pipster" >>"$log" 2>&1 &
    pids+=($!)
    local what="at $dpi DPI on $width x $height"
    # read_frame: where the window lies, as windows_probe reads it within wine's desktop (whose
    # explorer goes on when the probe has ended)
    read_frame() {
        rm -f "$drive_c/frame.txt"
        wine "${desktop[@]}" 'C:\windows_probe.exe' frame 'C:\frame.txt' Form1 >>"$log" 2>&1 &
        pids+=($!)
        for _ in $(seq 600); do grep -q '^work ' "$drive_c/frame.txt" 2>/dev/null && return 0; sleep 0.1; done
        fail "$what no window"
    }
    read_frame
    sleep 1 # The window settles where it is moved.
    read_frame
    local frame free_area
    read -r _ frame_left frame_top frame_right frame_bottom < <(grep '^frame ' "$drive_c/frame.txt")
    read -r _ X Y client_width client_height < <(grep '^client ' "$drive_c/frame.txt")
    read -r _ work_left work_top work_right work_bottom < <(grep '^work ' "$drive_c/frame.txt")
    frame="($frame_left, $frame_top) to ($frame_right, $frame_bottom)"
    free_area="($work_left, $work_top) to ($work_right, $work_bottom)"
    [ "${client_width}x$client_height" = "$((1025 * factor))x$((572 * factor))" ] ||
        fail "$what the client area is ${client_width}x$client_height, not 1025 x 572 times $factor"
    ((frame_left >= work_left && frame_top >= work_top && frame_right <= work_right &&
        frame_bottom <= work_bottom)) || fail "$what the window's frame, $frame, leaves the free area, $free_area"
    # Right of the drawing area, which ends at 880 times the factor.
    import -window root -crop "$((client_width - 880 * factor))x$client_height+$((X + 880 * factor))+$Y" \
        +repage -colorspace Gray "$work/controls.png"
    # Words one by one, wherever they stand (a focused button's dotted frame hides one from a
    # reading by lines), at three sizes, as a misread letter at one size is read right at another:
    # a letter cut off is missing at each. l and i, which the serif font that wine lends Qt makes
    # hard to tell apart, count as one letter, and so do capitals and small letters.
    : >"$work/read.txt"
    for size in 150 210 300; do
        convert "$work/controls.png" -resize "$((size / factor))%" "$work/sized.png"
        tesseract "$work/sized.png" "$work/sized" --psm 11 >>"$log" 2>&1 || fail "$what tesseract failed"
        cat "$work/sized.txt" >>"$work/read.txt"
    done
    alike() { tr '[:upper:]' '[:lower:]' | sed 'y/i1|/lll/'; }
    for word in "${words[@]}"; do
        alike <"$work/read.txt" | grep -qw "$(alike <<<"$word")" || {
            cp "$work/controls.png" "$HOME/controls-$dpi-$width.png"
            fail "$what '$word' does not read whole ($HOME/controls-$dpi-$width.png): $(tr '\n' ' ' <"$work/read.txt")"
        }
    done
    echo "  $what: ${client_width}x$client_height, in the free area, every word whole"
)

echo "at each scale, the window is whole in the free area, at a whole factor, every word readable"
# (what Windows offers: up to 175 % on 1920 x 1080, up to 225 % on 2560 x 1440; 200 % is a custom
# scale on the first; and 250 % on 3840 x 2160)
for case in "120 1920 1080 1" "144 1920 1080 1" "168 1920 1080 1" "192 1920 1080 1" \
    "120 2560 1440 1" "144 2560 1440 1" "168 2560 1440 2" "192 2560 1440 2" "240 3840 2160 2"; do
    # shellcheck disable=SC2086  # four numbers
    at_scale $case
done
echo PASS
