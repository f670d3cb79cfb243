#!/usr/bin/env bash
# The CPU time pipster uses, all of its threads together, over SECONDS with the timer stopped and
# over SECONDS of a run (one die a second), on a display of its own; then, for comparison, what
# a bare Qt window uses to repaint a die-sized rectangle, or the whole drawing area, once a second.
# Usage: bench/idle.sh BUILD_DIR [SECONDS]   (BUILD_DIR holds pipster and bench/)
set -euo pipefail

build=$(realpath "$1")
seconds=${2:-30}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=xcb "$build/pipster" &
app=$!
pids+=("$app")
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
info=$(xwininfo -id "$window")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")

# Nanoseconds on the CPU, summed over the threads of the program being measured.
cpu_ns() { cat /proc/"$app"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
# cpu_over SECONDS: the CPU time used while sleeping that long, in milliseconds
cpu_over() {
    local before after
    before=$(cpu_ns)
    sleep "$1"
    after=$(cpu_ns)
    awk -v ns=$((after - before)) 'BEGIN { printf "%.2f", ns / 1e6 }'
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
type_into() { click $(($1 + 40)) $(($2 + 11)); xdotool type "$3"; }

sleep 2  # let start-up settle
stopped=$(cpu_over "$seconds")
type_into 904 180 30
type_into 904 258 1000000
click 951 75
sleep 0.5
running=$(cpu_over "$seconds")

kill "$app"

# floor_over KIND: what the bare window uses over the same time
floor_over() {
    QT_QPA_PLATFORM=xcb "$build/bench/repaint_floor" "$1" &
    app=$!
    pids+=("$app")
    sleep 2.5
    cpu_over "$seconds"
    kill "$app"
}
floor_die=$(floor_over die)
floor_area=$(floor_over area)

per_tick() { awk -v t="$1" -v s="$seconds" 'BEGIN { printf "%.3f", t / s }'; }
echo "CPU time over $seconds s, all threads"
echo "pipster, timer stopped:                      $stopped ms"
echo "pipster, running, one die a second:          $running ms ($(per_tick "$running") ms a tick)"
echo "bare window repainting a die-sized square:   $floor_die ms ($(per_tick "$floor_die") ms a frame)"
echo "bare window repainting the drawing area:     $floor_area ms ($(per_tick "$floor_area") ms a frame)"
awk -v t="$stopped" 'BEGIN { exit !(t < 10) }' && echo "stopped: under the 10 ms target" ||
    echo "stopped: over the 10 ms target"
