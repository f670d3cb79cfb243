#!/usr/bin/env bash
# Installing pipster for Windows copies the DLLs that objdump finds it to need, with their notices;
# when objdump's report names none of Qt's DLLs (another language, a broken tool), the install
# fails rather than make a folder that cannot start.
# Usage: deploy_test.sh BUILD_DIR
set -euo pipefail

build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
install_into() { # PREFIX [OBJDUMP]
    cmake -DCMAKE_INSTALL_PREFIX="$1" ${2:+-DPIPSTER_OBJDUMP="$2"} -P "$build/cmake_install.cmake" \
        >"$work/install.log" 2>&1
}

echo "installs with the DLLs objdump finds"
install_into "$work/found" || { cat "$work/install.log" >&2; fail "the install failed"; }
for file in pipster.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll THIRD-PARTY-NOTICES.txt; do
    [ -f "$work/found/$file" ] || fail "no $file in the installed folder"
done

echo "an objdump that reports nothing fails the install"
printf '#!/bin/sh\nexit 0\n' >"$work/objdump"
chmod +x "$work/objdump"
if install_into "$work/silent" "$work/objdump"; then fail "the install passed without Qt's DLLs"; fi
grep -q 'No Qt6Core.dll among the DLLs found for pipster.exe' "$work/install.log" ||
    fail "the install failed for another reason: $(tail -n 5 "$work/install.log")"
echo PASS
