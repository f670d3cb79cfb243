#!/usr/bin/env bash
# Without a display, the program and scripts/run say in one line what they need and exit with 1,
# before anything else happens; a platform named on the command line is still taken.
# Usage: no_display_test.sh PIPSTER SOURCE_DIR
set -euo pipefail

pipster=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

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

echo "the program without a display"
expect_refusal pipster "$pipster"
echo "scripts/run without a display, before it installs or builds anything"
expect_refusal scripts/run "$source_dir/scripts/run"

echo "a platform named with -platform is taken"
status=0
headless timeout 3 "$pipster" -platform offscreen >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "pipster -platform offscreen ended with $status instead of running"
echo PASS
