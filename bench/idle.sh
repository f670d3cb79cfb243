#!/usr/bin/env bash
# The CPU time pipster uses, all of its threads together, over SECONDS with the timer stopped and
# over SECONDS of a run (one die a second), on a display of its own; then, for comparison, what
# a bare Qt window uses to repaint a die-sized rectangle, or the whole drawing area, once a second.
# Usage: bench/idle.sh BUILD_DIR [SECONDS]   (BUILD_DIR holds pipster and bench/)
set -euo pipefail

build=$(realpath "$1")
seconds=${2:-30}
# shellcheck source=scripts/lib/x11-session.sh
source "$(dirname "$0")/../scripts/lib/x11-session.sh"
start_display
QT_QPA_PLATFORM=xcb "$build/pipster" &
app=$!
pids+=("$app")
find_form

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
