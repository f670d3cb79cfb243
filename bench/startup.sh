#!/usr/bin/env bash
# Start-up of pipster against a bare Qt window with the same controls: the time from exec to
# the first painted frame, and the peak memory by then, over alternating runs on a display of
# its own. Prints medians, min-max and the ratios. A build for Windows is measured under wine,
# both programs run from one installed folder, so that they load the same DLLs.
# Usage: bench/startup.sh BUILD_DIR [RUNS]   (BUILD_DIR holds pipster, or pipster.exe, and bench/)
set -euo pipefail

build=$(realpath "$1")
runs=${2:-30}
# shellcheck source=scripts/lib/x11-session.sh
source "$(dirname "$0")/../scripts/lib/x11-session.sh"
start_display
export QT_PLUGIN_PATH="$build/bench/plugins" QT_QPA_GENERIC_PLUGINS=firstframe
if [ -f "$build/pipster.exe" ]; then
    # shellcheck source=tests/support/helpers.sh
    source "$(dirname "$0")/../tests/support/helpers.sh"
    wine_environment "$work/wine"
    # Wine passes a variable QT_... to Windows programs only when it is set as WINEQT_...
    export WINEQT_PLUGIN_PATH="Z:$QT_PLUGIN_PATH" WINEQT_QPA_GENERIC_PLUGINS=firstframe
    cmake --install "$build" --prefix "$work/app" >/dev/null
    cp "$build/bare_window.exe" "$work/app/"  # Qt puts Windows programs beside their DLLs
    # One wine server for every run, as on a desktop where wine is already running.
    mkdir "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1
    # Stopped on every way out, or it would outlive the script.
    trap 'wineserver -k 2>/dev/null || true; end_session' EXIT
    wineboot -i >/dev/null 2>&1
    run=(wine)
    programs=("$work/app/pipster.exe" "$work/app/bare_window.exe")
else
    export QT_QPA_PLATFORM=xcb
    run=()
    programs=("$build/pipster" "$build/bench/bare_window")
fi

# One line "MILLISECONDS KIB" per run of the program given.
measure() {
    local start line
    start=$EPOCHREALTIME
    line=$(timeout 20 "${run[@]}" "$1" 2>/dev/null) || true
    [[ $line == *first_frame_epoch_us=* ]] || { echo "$(basename "$1") showed no first frame" >&2; exit 1; }
    local frame=${line#*first_frame_epoch_us=}
    frame=${frame%% *}
    local rss=${line#*peak_rss_kib=}
    awk -v start="${start/./}" -v frame="$frame" -v rss="$rss" \
        'BEGIN { printf "%.2f %d\n", (frame - start) / 1000, rss }'
}

for program in "${programs[@]}"; do measure "$program" >/dev/null; done  # warm the caches
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do measure "$program" >>"$work/$(basename "$program" .exe)"; done
done

# median, min and max of column $2 of file $1
stats() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s", m, v[1], v[NR] }'; }

declare -A median_time median_rss
echo "$runs alternating runs each, medians (min-max)"
printf '%-12s %-28s %s\n' program "exec to first frame, ms" "peak RSS, KiB"
for program in "${programs[@]}"; do
    name=$(basename "$program" .exe)
    read -r tm tlo thi <<<"$(stats "$work/$name" 1)"
    read -r rm rlo rhi <<<"$(stats "$work/$name" 2)"
    printf '%-12s %-28s %s\n' "$name" "$tm ($tlo-$thi)" "$rm ($rlo-$rhi)"
    median_time[$name]=$tm
    median_rss[$name]=$rm
done
awk -v t1="${median_time[pipster]}" -v t2="${median_time[bare_window]}" \
    -v r1="${median_rss[pipster]}" -v r2="${median_rss[bare_window]}" \
    'BEGIN { printf "ratio pipster / bare window: time %.3f, peak RSS %.3f\n", t1 / t2, r1 / r2 }'
