#!/usr/bin/env bash
# Start-up of pipster against a bare Qt window with the same controls: the time from exec to
# the first painted frame, and the peak memory by then, over alternating runs on a display of
# its own. Prints medians, min-max and the ratios.
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (BUILD_DIR holds pipster and bench/)
set -euo pipefail

build=$(realpath "$1")
runs=${2:-30}
# shellcheck source=scripts/x11-session.sh
source "$(dirname "$0")/../scripts/x11-session.sh"
start_display
export QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$build/bench/plugins" QT_QPA_GENERIC_PLUGINS=firstframe

# One line "MILLISECONDS KIB" per run of the program given.
measure() {
    local start line
    start=$EPOCHREALTIME
    line=$(timeout 20 "$1")
    local frame=${line#*first_frame_epoch_us=}
    frame=${frame%% *}
    local rss=${line#*peak_rss_kib=}
    awk -v start="${start/./}" -v frame="$frame" -v rss="$rss" \
        'BEGIN { printf "%.2f %d\n", (frame - start) / 1000, rss }'
}

programs=("$build/pipster" "$build/bench/bare_window")
for program in "${programs[@]}"; do measure "$program" >/dev/null; done  # warm the caches
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do measure "$program" >>"$work/$(basename "$program")"; done
done

# median, min and max of column $2 of file $1
stats() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s", m, v[1], v[NR] }'; }

declare -A median_time median_rss
echo "$runs alternating runs each, medians (min-max)"
printf '%-12s %-28s %s\n' program "exec to first frame, ms" "peak RSS, KiB"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    read -r tm tlo thi <<<"$(stats "$work/$name" 1)"
    read -r rm rlo rhi <<<"$(stats "$work/$name" 2)"
    printf '%-12s %-28s %s\n' "$name" "$tm ($tlo-$thi)" "$rm ($rlo-$rhi)"
    median_time[$name]=$tm
    median_rss[$name]=$rm
done
awk -v t1="${median_time[pipster]}" -v t2="${median_time[bare_window]}" \
    -v r1="${median_rss[pipster]}" -v r2="${median_rss[bare_window]}" \
    'BEGIN { printf "ratio pipster / bare window: time %.3f, peak RSS %.3f\n", t1 / t2, r1 / r2 }'
