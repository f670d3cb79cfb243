#!/usr/bin/env bash
# pipster for Windows as a Windows user gets it, under wine in a prefix of its own inside the
# build folder. "installer": names itself; installs through its pages, twice, starting pipster
# from the last; installs silently over it and again, names itself and its needs in pipster.exe,
# answers --version and /? in a console and in a message box, passes the real-window test from the
# installed folder, and uninstalls silently without a trace. "zip": unpacked into a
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
for tool in wine wineserver wrestool iconv Xvfb openbox xdotool wmctrl import; do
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
# The pipster.exe processes of this test's prefix (another prefix may run its own).
running_here() {
    local pid
    for pid in $(pgrep -f 'pipster\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    true
}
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
programs="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pipster'
# version_strings FILE: the strings of a Windows program's version resource, one a line (what is
# not text ends a line; letters beyond ASCII stay as they were decoded)
version_strings() {
    wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 | tr -cs '[:print:]\200-\377' '\n'
}
# expect_version_string WHAT STRINGS NAME VALUE
expect_version_string() {
    [ "$(grep -A1 -x "$3" <<<"$2" | tail -n 1)" = "$4" ] || fail "$1's version resource lacks $3 $4"
}
# As the build wrote it: the year of its SOURCE_DATE_EPOCH, or of the day it was configured.
copyright=${PIPSTER_EXPECTED_COPYRIGHT:?set by the test to the copyright line the build wrote}

echo "the installer names itself, and is sharp at any scale"
strings=$(version_strings "$installer")
for pair in "ProductName:pipster" "ProductVersion:$version" "FileVersion:$version" "FileDescription:pipster $version Setup" \
    "CompanyName:The pipster developers" "LegalCopyright:$copyright"; do
    expect_version_string installer "$strings" "${pair%%:*}" "${pair#*:}"
done
wrestool -x --raw --type=24 "$installer" | grep -Eq '<dpiAware[^>]*>true</dpiAware>' ||
    fail "the installer's manifest does not declare it DPI-aware"

# The installer's pages want a screen; pipster, started from the last of them, too.
# shellcheck source=scripts/x11-session.sh
source "$here/../../scripts/x11-session.sh"
trap 'finish; end_session' EXIT
start_display || fail "no display"
openbox >/dev/null 2>&1 &
pids+=($!)
# find_window TITLE_REGEX: the newest visible window of that title, within 2 minutes (asked again
# where xdotool trips over a window closing while it searches)
find_window() {
    local found
    for _ in $(seq 240); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.5
    done
    return 1
}
# enter_on_page: Enter on the installer's page now showing, once it has been shown a moment
enter_on_page() {
    local window
    sleep 1.5
    window=$(find_window '^pipster Setup ?$') || fail "no installer window"
    xdotool windowactivate --sync "$window" key Return 2>/dev/null ||
        fail "the installer window went away before Enter"
}
# install_by_hand: the installer as a user goes through it, Enter on each page: the welcome page,
# the folder, and, once the files are in, the finish page with "Run pipster" ticked. Any page
# more (a licence, a Start menu folder, a question) and pipster never starts.
install_by_hand() {
    local setup
    touch "$work/started"
    wine "$installer" >>"$log" 2>&1 &
    setup=$!
    enter_on_page # welcome
    enter_on_page # the folder
    # The uninstaller is written last (over the old one when installing again).
    for _ in $(seq 600); do [ "$installed/Uninstall.exe" -nt "$work/started" ] && break; sleep 0.2; done
    [ "$installed/Uninstall.exe" -nt "$work/started" ] ||
        fail "nothing installed after the welcome and folder pages"
    sleep 1.5
    import -window root "$HOME/installer-last-page.png"
    enter_on_page # the finish page
    find_window '^Form1$' >/dev/null ||
        fail "the finish page did not start pipster (the page: $HOME/installer-last-page.png)"
    rm "$HOME/installer-last-page.png"
    [ -n "$(running_here)" ] || fail "pipster runs, but not as a program of this test's prefix"
    wmctrl -c Form1
    wait "$setup" || fail "the installer failed"
    wineserver -w
}

echo "installs through its pages: no licence, no folder in the Start menu, pipster started at the end"
install_by_hand
[ -f "$installed/pipster.exe" ] || fail "no pipster.exe in Program Files"
[ -f "$installed/platforms/qwindows.dll" ] || fail "no platform plugin beside pipster.exe"
[ -f "$programs/pipster.lnk" ] || fail "no Start menu shortcut pipster directly under Programs"
[ ! -e "$programs/pipster" ] || fail "a Start menu folder: $(find "$programs/pipster")"
# The notices of what it ships of others' work, and their licence texts, installed beside it as
# the zip has them.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$packages/pipster-$version-windows-x64.zip")
for notice in THIRD-PARTY-NOTICES.txt licenses; do
    diff -r "$work/zip/pipster-$version-windows-x64/$notice" "$installed/$notice" >/dev/null ||
        fail "the installed $notice is not the zip's"
done
echo "installing it again through its pages replaces it without a question"
install_by_hand

echo "installs silently over it"
run "$installer" /S || fail "the installer failed"
[ -f "$programs/pipster.lnk" ] || fail "no Start menu shortcut"
entry=$(reg_query "$uninstall_key")
for value in 'DisplayName +REG_SZ +pipster' "DisplayVersion +REG_SZ +$version" \
    'Publisher +REG_SZ +The pipster developers' 'DisplayIcon +REG_SZ +C:\\Program Files\\pipster\\pipster.exe' \
    'UninstallString +REG_SZ +"C:\\Program Files\\pipster\\Uninstall.exe"' 'EstimatedSize +REG_DWORD +0x'; do
    grep -Eq "^ +$value" <<<"$entry" || fail "the Apps & features entry lacks $value: $entry"
done
# The size it gives, in KiB, is that of the installed files (NSIS counts each file in whole KiB,
# rounded up).
size_kib=$(( $(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' <<<"$entry") ))
files_kib=$(( ($(find "$installed" -type f ! -name Uninstall.exe -printf '%s\n' | paste -sd+)) / 1024 ))
file_count=$(find "$installed" -type f ! -name Uninstall.exe | wc -l)
difference=$((size_kib - files_kib))
if ((difference < -8 || difference > file_count + 8)); then
    fail "Apps & features is told $size_kib KiB, the files take $files_kib KiB"
fi
# The program file names itself and its version, for its Properties and the task manager (which
# shows FileDescription), and says how Windows is to run it.
strings=$(version_strings "$installed/pipster.exe")
for pair in ProductName:pipster ProductVersion:"$version" FileVersion:"$version" \
    OriginalFilename:pipster.exe FileDescription:pipster "LegalCopyright:$copyright"; do
    expect_version_string pipster.exe "$strings" "${pair%%:*}" "${pair#*:}"
done
manifest=$(wrestool -x --raw --type=24 --name=1 "$installed/pipster.exe")
for part in '<dpiAwareness xmlns="[^"]*">PerMonitorV2</dpiAwareness>' 'level="asInvoker"' \
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
    grep -q "$part" <<<"$manifest" || fail "pipster.exe's manifest lacks $part"
done

echo "--version and --help reach a Windows user: in a console, redirected, and from the desktop"
# wine quotes the program's path, which has a blank, for cmd; cmd reads the redirection.
exe='C:\Program Files\pipster\pipster.exe'
run cmd /c "$exe" --version '>' 'C:\version.txt' || fail "pipster.exe --version failed in a console"
[ "$(tr -d '\r' <"$drive_c/version.txt")" = "pipster $version" ] ||
    fail "pipster.exe --version in a console wrote: $(cat "$drive_c/version.txt")"
run cmd /c "$exe" '/?' '>' 'C:\help.txt' || fail "pipster.exe /? failed"
grep -q '^Usage: pipster \[options\]' "$drive_c/help.txt" || fail "pipster.exe /? wrote: $(cat "$drive_c/help.txt")"
if grep -Eq -- '--(platform|display)' "$drive_c/help.txt"; then
    fail "pipster.exe /? lists options of X11 and Wayland: $(cat "$drive_c/help.txt")"
fi
# Started as Explorer starts it (ShellExecute, with no console and no standard handles), it
# answers in a message box titled pipster, which Enter closes, ending the program.
wine rundll32.exe shell32.dll,ShellExec_RunDLL "$exe" --version >>"$log" 2>&1
box=$(find_window '^pipster$') || fail "pipster.exe --version from the desktop showed no message box"
xdotool windowactivate --sync "$box" key Return
for _ in $(seq 150); do [ -z "$(running_here)" ] && break; sleep 0.2; done
[ -z "$(running_here)" ] || fail "pipster.exe --version went on after its message box: $(running_here)"
files_before=$(cd "$drive_c" && find . | sort)

echo "installing again silently replaces the installed copy, with one entry"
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
rm -f "$drive_c/version.txt" "$drive_c/help.txt"
left=$(find "$WINEPREFIX" -iname '*pipster*')
[ -z "$left" ] || fail "left behind: $left"
if grep -i pipster "$WINEPREFIX"/*.reg; then fail "left in the registry"; fi
echo "PASS"
