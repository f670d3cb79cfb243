#!/usr/bin/env bash
# pipster for Windows as a Windows user gets it, under wine in a prefix of its own inside the
# build folder. "installer": installs silently, installs again over it, passes the real-window test
# from the installed folder, and uninstalls silently without a trace. "zip": unpacked into a
# folder whose path has a space and a non-ASCII letter, passes the real-window test from there.
# Usage: windows_test.sh installer|zip PACKAGE_DIR VERSION RENDER_RUN_EXE DLL_DIRS QT_PLUGIN_DIR
# (DLL_DIRS: where render_run.exe finds Qt's and the compiler's DLLs, separated by colons)
set -euo pipefail

form=$1
packages=$2
version=$3
render_run_exe=$4
dll_dirs=$5
qt_plugins=$6
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine wineserver wrestool iconv; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup-debian.sh" >&2; exit 1; }
done

# A fresh prefix in the tests' home; no menu entries or desktop links in the user's desktop, no
# .NET or web engine to offer, and none of wine's debugging chatter.
export WINEPREFIX=$HOME/wine-$form
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Without a session bus of its own, wine would start one that outlives it.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
# Wine turns file names into Windows' with the locale's encoding.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
log=$HOME/wine-$form.log
render_run=$HOME/render_run-$form
rm -rf "$WINEPREFIX" "$log"
finish() {
    local status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    if [ "$status" != 0 ] && [ -s "$log" ]; then
        echo "wine's messages while it ran the test's programs:" >&2
        tail -n 40 "$log" >&2
    fi
    rm -f "$log" "$render_run"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# wine PROGRAM ARGS...: runs it to its end, with wine's messages in the log.
run() { wine "$@" >>"$log" 2>&1 && wineserver -w; }
# The registry's answer to a query, one line each, without Windows' line ends.
reg_query() { wine reg query "$@" 2>>"$log" | tr -d '\r'; }

run wineboot -i || fail "wine could not make a prefix"
drive_c=$WINEPREFIX/drive_c

# render_run is built for Windows too, and runs from the build folder with Qt's DLLs and plugins
# found where Qt for Windows is. The program under test gets neither: it must bring its own.
# (Wine passes a variable QT_... to Windows programs only when it is set as WINEQT_...)
wine_path=$(tr ':' '\n' <<<"$dll_dirs" | sed 's|^|Z:|; s|/|\\|g' | paste -sd';')
cat >"$render_run" <<WRAPPER
#!/bin/sh
WINEPATH='$wine_path' WINEQT_PLUGIN_PATH='Z:$qt_plugins' WINEQT_QPA_PLATFORM=offscreen \
    exec wine '$render_run_exe' "\$@" 2>>'$log'
WRAPPER
chmod +x "$render_run"

if [ "$form" = zip ]; then
    folder="$HOME/Téléchargements de Zoë"
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && cmake -E tar xf "$packages/pipster-$version-windows-x64.zip")
    "$here/../e2e/real_window_test.sh" "$folder/pipster-$version-windows-x64/pipster.exe" \
        "$render_run" wine
    rm -rf "$folder"
    echo "PASS"
    exit 0
fi

installer=$packages/pipster-$version-windows-x64.exe
installed="$drive_c/Program Files/pipster"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/pipster"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pipster'

echo "installs silently"
run "$installer" /S || fail "the installer failed"
[ -f "$installed/pipster.exe" ] || fail "no pipster.exe in Program Files"
[ -f "$installed/platforms/qwindows.dll" ] || fail "no platform plugin beside pipster.exe"
[ -f "$menu/pipster.lnk" ] || fail "no Start menu shortcut"
entry=$(reg_query "$uninstall_key")
for value in 'DisplayName +REG_SZ +pipster' "DisplayVersion +REG_SZ +$version" \
    'Publisher +REG_SZ +The pipster developers' 'DisplayIcon +REG_SZ +C:\\Program Files\\pipster\\pipster.exe' \
    'UninstallString +REG_SZ +"C:\\Program Files\\pipster\\Uninstall.exe"' 'EstimatedSize +REG_DWORD +0x'; do
    grep -Eq "^ +$value" <<<"$entry" || fail "the Apps & features entry lacks $value: $entry"
done
# The size it gives, in KiB, is that of the installed files.
size_kib=$(( $(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' <<<"$entry") ))
files_kib=$(( ($(find "$installed" -type f ! -name Uninstall.exe -printf '%s\n' | paste -sd+)) / 1024 ))
difference=$((size_kib - files_kib))
if ((difference < -8 || difference > 8)); then
    fail "Apps & features is told $size_kib KiB, the files take $files_kib KiB"
fi
# The program file names itself and its version, for its Properties and the task manager.
resource=$(wrestool -x --raw --type=16 "$installed/pipster.exe" | iconv -f UTF-16LE -t UTF-8 | tr -cs "[:print:]" "\n")
for name in ProductName:pipster ProductVersion:"$version" FileVersion:"$version" OriginalFilename:pipster.exe; do
    [ "$(grep -A1 -x "${name%%:*}" <<<"$resource" | tail -n 1)" = "${name#*:}" ] ||
        fail "pipster.exe's version resource lacks ${name/:/ }"
done
files_before=$(cd "$drive_c" && find . | sort)

echo "installing again replaces the installed copy, with one entry"
rm "$installed/Qt6Gui.dll"
run "$installer" /S || fail "the second install failed"
[ -f "$installed/Qt6Gui.dll" ] || fail "installing again did not repair the installed copy"
entries=$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
[ "$(grep -ci pipster <<<"$entries")" = 1 ] || fail "Apps & features lists pipster other than once: $entries"
[ "$(cd "$drive_c" && find . | sort)" = "$files_before" ] || fail "the second install left other files"

echo "the installed program, in a real window"
"$here/../e2e/real_window_test.sh" "$installed/pipster.exe" "$render_run" wine

echo "uninstalls silently, without a trace"
# The uninstaller runs a copy of itself and returns at once; run waits for wine to be idle.
run "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
left=$(find "$WINEPREFIX" -iname '*pipster*')
[ -z "$left" ] || fail "left behind: $left"
if grep -i pipster "$WINEPREFIX"/*.reg; then fail "left in the registry"; fi
echo "PASS"
