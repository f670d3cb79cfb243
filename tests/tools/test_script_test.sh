#!/usr/bin/env bash
# scripts/test's exit status is the truth: 0 when every preset's tests passed, also where the
# home, a release in build/package or TMPDIR changed outside CI (a desktop writes there), and in a
# fresh clone with no build folder; 1 where one changed under CI=true; a failing test fails the
# run at once, and stops the Qt for Windows build going on beside it; a failed Qt build stops the
# run with where to read why. What Qt's build keeps in the home's cache and the X server's socket
# folder in TMPDIR are no test's leftovers. Runs the script in a scratch tree with stand-ins for
# the set-up, Qt for Windows, cmake and ctest, and a scratch home. A process left running with
# the tests' home fails the run, and is ended; no test may skip for want of a tool.
# Usage: test_script_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/test" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/setup-debian.sh"
# Qt for Windows keeps what it built in the home's cache; it notes its process, takes its time
# where $SLOW_QT says, and fails where $QT_FAILS says.
cat >"$work/tree/scripts/windows-qt" <<'STANDIN'
#!/bin/sh
echo $$ >"$QT_PID"
mkdir -p "${XDG_CACHE_HOME:-$HOME/.cache}/pipster/qt-stand-in"
touch "${XDG_CACHE_HOME:-$HOME/.cache}/pipster/qt-stand-in/Qt6Core.dll"
[ -z "$SLOW_QT" ] || sleep "$SLOW_QT"
[ -z "$QT_FAILS" ] || { echo "qt: the stand-in broke" >&2; exit 1; }
echo /stand-in/qt
STANDIN
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/sh
echo "cmake $*" >>"$LOG"
STANDIN
# ctest fails for the preset $FAILING, makes the file $TOUCH when that is set, and where $LEAVE
# names a file leaves a process running with the tests' home, its pid in that file; the first X
# display the tests start makes its socket folder in TMPDIR.
cat >"$work/bin/ctest" <<'STANDIN'
#!/bin/sh
echo "skip nothing: ${PIPSTER_SKIP_NOTHING:-}" >>"$LOG"
echo "ctest $* qt=${PIPSTER_WINDOWS_QT:-}" >>"$LOG"
mkdir -p "$TMPDIR/.X11-unix"
[ -z "$TOUCH" ] || touch "$TOUCH"
if [ -n "$LEAVE" ] && [ ! -s "$LEAVE" ]; then
    HOME="$PWD/build/tests/tests/home" sleep 300 >/dev/null 2>&1 &
    echo $! >"$LEAVE"
fi
[ "$2" != "$FAILING" ]
STANDIN
chmod +x "$work/tree/scripts/"* "$work/bin/"*

# run_script VAR=VALUE...: scripts/test in the scratch tree with these, and only these, set
run_script() {
    env -i PATH="$work/bin:$PATH" HOME="$work/home" TMPDIR="$work/tmp" LOG="$work/log" QT_PID="$work/qt.pid" \
        "$@" "$work/tree/scripts/test" >"$work/out" 2>&1
}
# CI, where a test writes, the preset whose tests fail, the expected status and the last preset run
while read -r ci touch failing expected last; do
    case=$(printf 'CI=%s writes=%s failing=%s' "$ci" "$touch" "$failing")
    rm -rf "${work:?}/home" "$work/tmp" "$work/tree/build" && mkdir -p "$work/home" "$work/tmp" "$work/tree/build/package"
    echo release >"$work/tree/build/package/SHA256SUMS"
    case $touch in
    home) place=$work/home ;;
    release) place=$work/tree/build/package ;;
    tmp) place=$work/tmp ;;
    *) place= ;;
    esac
    status=0
    run_script CI="${ci#-}" TOUCH="${place:+$place/stray}" FAILING="${failing#-}" || status=$?
    [ "$status" = "$expected" ] || fail "$case: exit $status, not $expected: $(cat "$work/out")"
    [[ $(tail -n 1 "$work/log") == "ctest --preset $last "* ]] ||
        fail "$case: the last test run was '$(tail -n 1 "$work/log")', not the $last preset's"
    if [ -n "$place" ]; then
        grep -q "^The test run changed ${place#"$work/tree/"}:" "$work/out" || fail "$case: the change was not reported: $(cat "$work/out")"
    fi
    if [ "$expected" = 0 ]; then
        grep -qx "ctest --preset windows qt=/stand-in/qt" "$work/log" || fail "$case: the windows preset ran without Qt"
        presets=$(sed -n 's/^ctest --preset \([a-z]*\) .*/\1/p' "$work/log" | tr '\n' ' ')
        [ "$presets" = "default web sanitize windows " ] || fail "$case: the presets tested were $presets"
    fi
    rm "$work/log"
done <<'CASES'
-    -       -        0 windows
true -       -        0 windows
-    home    -        0 windows
true home    -        1 windows
-    release -        0 windows
true release -        1 windows
true tmp     -        1 windows
-    -       default  1 default
true -       sanitize 1 sanitize
-    -       windows  1 windows
CASES

echo "a fresh clone, with no build folder at all"
rm -rf "${work:?}/home" "$work/tmp" "$work/tree/build" && mkdir -p "$work/home" "$work/tmp"
run_script CI=true || fail "a fresh clone: exit $?: $(cat "$work/out")"
grep -qx "Every test passed." "$work/out" || fail "a fresh clone: $(cat "$work/out")"
# Everything is installed by then: a test that would skip for want of a tool fails instead.
[ "$(grep -c '^skip nothing: 1$' "$work/log")" = 4 ] || fail "the tests may skip: $(grep '^skip' "$work/log")"
rm "$work/log"

echo "a process a test left running fails the run, and is ended"
run_script LEAVE="$work/left.pid" && fail "a process left running: exit 0"
grep -q "^The tests left these running (now ended):" "$work/out" || fail "a process left running: $(cat "$work/out")"
grep -q "$(cat "$work/left.pid") sleep 300" "$work/out" || fail "the process left running was not named: $(cat "$work/out")"
if kill -0 "$(cat "$work/left.pid")" 2>/dev/null && [[ $(ps -o stat= -p "$(cat "$work/left.pid")") =~ ^[^Z] ]]; then
    kill "$(cat "$work/left.pid")"
    fail "the process left running was not ended"
fi
rm "$work/log" "$work/left.pid"
echo "and is ended when a failing test stops the run early"
run_script LEAVE="$work/left.pid" FAILING=default && fail "a failing test: exit 0"
sleep 0.5
if kill -0 "$(cat "$work/left.pid")" 2>/dev/null && [[ $(ps -o stat= -p "$(cat "$work/left.pid")") =~ ^[^Z] ]]; then
    kill "$(cat "$work/left.pid")"
    fail "the process left running outlived a run that stopped early"
fi
rm "$work/log"

echo "a failing test stops the Qt build going on beside it"
run_script CI=true FAILING=default SLOW_QT=30 && fail "a failing test: exit 0"
sleep 1
# (Where nothing reaps orphans, the stopped build stays a zombie: alive is any other state.)
if [[ $(ps -o stat= -p "$(cat "$work/qt.pid")") =~ ^[^Z] ]]; then
    kill "$(cat "$work/qt.pid")"
    fail "the Qt for Windows build went on after the run had failed"
fi
rm "$work/log"

echo "a failed Qt build stops the run, saying where to read why"
run_script CI=true QT_FAILS=1 && fail "a failed Qt build: exit 0"
grep -q "^Building Qt for Windows failed: build/windows-qt.log says why$" "$work/out" ||
    fail "a failed Qt build said: $(cat "$work/out")"
grep -q "qt: the stand-in broke" "$work/tree/build/windows-qt.log" || fail "build/windows-qt.log does not say why"
grep -q "^ctest --preset windows" "$work/log" && fail "the windows preset ran after Qt's build had failed"
echo PASS
