# shellcheck shell=bash
# Helpers for running pipster on an X display of its own, for the tests and benchmark scripts
# that source this file. Sourcing it makes a scratch folder $work and an array pids; on exit,
# every process in pids is ended and the folder removed.
# shellcheck disable=SC2034  # X, Y and SIZE are set for the scripts that source this file

work=$(mktemp -d)
pids=()
end_session() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work" ${runtime:+"$runtime"}
}
trap end_session EXIT

# start_display [WIDTHxHEIGHT]: starts Xvfb (by default 1600x1200) and points DISPLAY at it, and
# XDG_RUNTIME_DIR at a runtime folder, as a desktop session would (Qt warns without one).
# shellcheck disable=SC2120  # the size is optional
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    # A socket's path holds at most 107 bytes, which a deep build folder passes: the runtime
    # folder then lies in /tmp, for as long as the session.
    if [ ${#work} -le 64 ]; then
        export XDG_RUNTIME_DIR="$work/runtime"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    else
        runtime=$(mktemp -d /tmp/pipster-runtime.XXXXXX)
        export XDG_RUNTIME_DIR="$runtime"
    fi
}

# start_wayland WIDTH HEIGHT: a Wayland compositor (weston, software rendering) whose one output
# of that size is an X window at the display's top-left corner, so xdotool drives it and import
# reads it; its kiosk shell shows a window whole at the output's top-left corner. Sets
# WAYLAND_DISPLAY.
start_wayland() {
    weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --no-config \
        --width="$1" --height="$2" --socket=pipster-wayland >"$work/weston.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipster-wayland" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/pipster-wayland" ] || { cat "$work/weston.log" >&2; return 1; }
    export WAYLAND_DISPLAY=pipster-wayland
}

# Waits for the window titled Form1 and sets X and Y to the top-left corner of its client area on
# screen, and SIZE to the client area's WIDTHxHEIGHT. (xdotool's own answer is off by the frame
# under a window manager.)
find_form() {
    local window="" info
    # Asked again where xdotool trips over another window closing while it searches (under wine,
    # its desktop's own windows come and go as a program starts).
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "no window named Form1" >&2; return 1; }
    info=$(xwininfo -id "$window")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    SIZE=$(sed -n 's/.*Width: *//p' <<<"$info")x$(sed -n 's/.*Height: *//p' <<<"$info")
}

# click LEFT TOP: a left click at that point of the client area
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# type_into LEFT TOP TEXT: replaces the text of the entry whose top-left corner is given
type_into() {
    click $(($1 + 40)) $(($2 + 11))
    xdotool key ctrl+a BackSpace
    xdotool type -- "$3"
}
