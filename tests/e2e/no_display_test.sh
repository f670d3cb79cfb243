#!/usr/bin/env bash
# Without a display, the program and scripts/run say in one line what they need and exit with 1,
# before anything else happens, whatever platform is asked for and also when the display named
# is not there; a platform that is not installed gets Qt's own explanation and exit 1; a platform
# that needs no display is still taken; --help and --version answer.
# Usage: no_display_test.sh PIPSTER SOURCE_DIR VERSION
set -euo pipefail

pipster=$1
source_dir=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command, not a function, so that a program started with & is the one $! names.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
headless() { "${headless[@]}" "$@"; }

# expect_refusal WHAT COMMAND...: exit 1, nothing on stdout, one line on stderr
expect_refusal() {
    local what=$1 status=0
    shift
    headless "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" = 1 ] || fail "$what: exit code $status"
    [ ! -s "$work/out" ] || fail "$what printed on stdout: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what printed: $(cat "$work/err")"
    grep -q '^pipster needs a graphical desktop session' "$work/err" || fail "$what said: $(cat "$work/err")"
}

# expect_qt_explanation WHAT PLATFORM COMMAND...: a platform that is not there gets Qt's own
# explanation, which lists those there are, and exit 1, not the program's line
expect_qt_explanation() {
    local what=$1 platform=$2 status=0
    shift 2
    headless "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" = 1 ] || fail "$what: exit code $status"
    grep -qF "Could not find the Qt platform plugin \"$platform\"" "$work/err" ||
        fail "$what said: $(cat "$work/err")"
    grep -q '^Available platform plugins are: .*offscreen' "$work/err" ||
        fail "$what did not list the platforms: $(cat "$work/err")"
    if grep -q 'pipster needs a graphical desktop session' "$work/err"; then
        fail "$what blamed the display: $(cat "$work/err")"
    fi
}

# An X display number with no server behind it.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

echo "the program without a display, whatever platform is asked for"
expect_refusal pipster "$pipster"
expect_refusal "pipster -platform xcb" "$pipster" -platform xcb
expect_refusal "pipster --platform wayland" "$pipster" --platform wayland
expect_refusal "QT_QPA_PLATFORM=xcb pipster" env QT_QPA_PLATFORM=xcb "$pipster"
expect_refusal "QT_QPA_PLATFORM=wayland pipster" env QT_QPA_PLATFORM=wayland "$pipster"
echo "the program with a display that is not there"
expect_refusal "DISPLAY=:$dead pipster" env DISPLAY=":$dead" "$pipster"
expect_refusal "DISPLAY=:$dead pipster -platform xcb" env DISPLAY=":$dead" "$pipster" -platform xcb
echo "a platform that is not there, with a display or without"
expect_qt_explanation "pipster -platform nosuch" nosuch "$pipster" -platform nosuch
expect_qt_explanation "DISPLAY=:$dead pipster -platform nosuch" nosuch env DISPLAY=":$dead" "$pipster" -platform nosuch
# Qt keeps the blank: " xcb" is no platform of its, and wayland has no compositor here.
expect_qt_explanation "QT_QPA_PLATFORM='wayland; xcb' pipster" " xcb" \
    env DISPLAY=":$dead" QT_QPA_PLATFORM="wayland; xcb" "$pipster"
echo "scripts/run without a display, before it installs or builds anything, in the program's words"
expect_refusal pipster "$pipster"
cp "$work/err" "$work/program-said"
expect_refusal scripts/run "$source_dir/scripts/run"
cmp -s "$work/err" "$work/program-said" ||
    fail "scripts/run says '$(cat "$work/err")', the program '$(cat "$work/program-said")'"
# The installed package's test expects the same line (where debian/ is there: the upstream
# tarball leaves it out).
if [ -d "$source_dir/debian" ]; then
    grep -qxF "expected=\"$(cat "$work/program-said")\"" "$source_dir/debian/tests/no-display" ||
        fail "debian/tests/no-display expects another line than the program's '$(cat "$work/program-said")'"
else
    echo "(no debian/ here: the package's test of that line is not read)"
fi

echo "a platform that needs no display is taken"
for option in -platform --platform; do
    status=0
    headless timeout 3 "$pipster" "$option" offscreen >/dev/null 2>&1 || status=$?
    [ "$status" = 124 ] || fail "pipster $option offscreen ended with $status instead of running"
done

echo "what Qt says once the window is up reaches stderr at once, not when the program ends"
"${headless[@]}" QT_LOGGING_RULES=qt.accessibility.cache.debug=true \
    "$pipster" -platform offscreen >/dev/null 2>"$work/running" &
running=$!
trap 'kill "$running" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    grep -q 'qt.accessibility.cache: insert.*name="Form1"' "$work/running" && break
    sleep 0.1
done
kill -0 "$running" 2>/dev/null || fail "pipster -platform offscreen ended: $(cat "$work/running")"
kill "$running"
wait "$running" || true
kill -0 "$running" 2>/dev/null && fail "pipster -platform offscreen outlived its kill"
grep -q 'qt.accessibility.cache: insert.*name="Form1"' "$work/running" ||
    fail "Qt's messages about the open window were held back: $(cat "$work/running")"

echo "Qt's own single-dash options reach Qt: each leaves the program running"
qt_options=("-reverse" "-platformtheme nosuchtheme" "-style fusion" "-qwindowtitle Kocky"
            "-qwindowgeometry 640x480+10+10" "-nograb" "-session 1234abcd" "-widgetcount")
for i in "${!qt_options[@]}"; do
    # shellcheck disable=SC2086 # each entry is an option and its value
    (status=0
     headless timeout 3 "$pipster" -platform offscreen ${qt_options[$i]} >"$work/out$i" 2>&1 ||
         status=$?
     echo "$status" >"$work/status$i") &
done
wait
for i in "${!qt_options[@]}"; do
    [ "$(cat "$work/status$i")" = 124 ] ||
        fail "pipster ${qt_options[$i]} ended with $(cat "$work/status$i"): $(cat "$work/out$i")"
done

echo "--version and --help answer without a display"
for option in --version -v; do
    headless "$pipster" "$option" >"$work/out" 2>"$work/err" || fail "pipster $option failed"
    # Byte for byte, with its line's end: the shell's next prompt goes on a line of its own.
    printf 'pipster %s\n' "$version" | cmp -s - "$work/out" ||
        fail "pipster $option said: $(od -c "$work/out" | head -n 3)"
    [ ! -s "$work/err" ] || fail "pipster $option printed on stderr: $(cat "$work/err")"
done
# An answer that cannot be written (a full disk, a closed pipe) is a failure, said once.
status=0
headless "$pipster" --version >/dev/full 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "pipster --version to a full disk: exit code $status"
[ "$(cat "$work/err")" = "pipster: cannot write the answer to standard output" ] ||
    fail "pipster --version to a full disk said: $(cat "$work/err")"
for option in --help -h; do
    headless "$pipster" -style fusion "$option" >"$work/out" 2>"$work/err" || fail "pipster $option failed"
    grep -q '^Usage: pipster \[options\]$' "$work/out" || fail "pipster $option said: $(cat "$work/out")"
    grep -q -- '--platform <name>' "$work/out" || fail "pipster $option lists no Qt options"
    [ ! -s "$work/err" ] || fail "pipster $option printed on stderr: $(cat "$work/err")"
done
echo PASS
