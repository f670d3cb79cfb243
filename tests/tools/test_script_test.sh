#!/usr/bin/env bash
# scripts/test's exit status is the truth: 0 when every test passed, also where the home, a
# release in build/package or TMPDIR changed outside CI (a desktop writes there); 1 where one
# changed under CI=true; a failing test fails the run at once. Runs the script in a scratch tree with stand-ins for the set-up, Qt for Windows,
# cmake and ctest, and a scratch home.
# Usage: test_script_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/test" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/setup-debian.sh"
printf '#!/bin/sh\necho /stand-in/qt\n' >"$work/tree/scripts/windows-qt"
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/sh
echo "cmake $*" >>"$LOG"
STANDIN
# ctest fails for the preset $FAILING, and makes the file $TOUCH when that is set.
cat >"$work/bin/ctest" <<'STANDIN'
#!/bin/sh
echo "ctest $* qt=${PIPSTER_WINDOWS_QT:-}" >>"$LOG"
[ -z "$TOUCH" ] || touch "$TOUCH"
[ "$2" != "$FAILING" ]
STANDIN
chmod +x "$work/tree/scripts/"* "$work/bin/"*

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
    env -i PATH="$work/bin:$PATH" HOME="$work/home" TMPDIR="$work/tmp" LOG="$work/log" CI="${ci#-}" \
        TOUCH="${place:+$place/stray}" FAILING="${failing#-}" "$work/tree/scripts/test" >"$work/out" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "$case: exit $status, not $expected: $(cat "$work/out")"
    [[ $(tail -n 1 "$work/log") == "ctest --preset $last "* ]] ||
        fail "$case: the last test run was '$(tail -n 1 "$work/log")', not the $last preset's"
    if [ -n "$place" ]; then
        grep -q "^The test run changed ${place#"$work/tree/"}:" "$work/out" || fail "$case: the change was not reported: $(cat "$work/out")"
    fi
    if [ "$expected" = 0 ]; then
        grep -qx "ctest --preset windows qt=/stand-in/qt" "$work/log" || fail "$case: the windows preset ran without Qt"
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
echo PASS
