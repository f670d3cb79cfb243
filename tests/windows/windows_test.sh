#!/usr/bin/env bash
# pipster for Windows as a Windows user gets it, under wine in a prefix of its own inside the
# build folder. "installer": names itself; installs through its pages, starting pipster from the
# last; with pipster running, refuses to install or uninstall until it is closed; changes nothing
# when cancelled over an installed copy; installs silently over it, names itself and its needs in
# pipster.exe, answers --version and /? in a console, redirected, piped and in a message box;
# keeps the folder the user chose; passes the real-window test from the installed folder, and
# uninstalls silently without a trace. "zip": unpacked into a folder whose path has a space and a
# non-ASCII letter, passes the real-window test from there. Each scenario is a function, named for
# what it shows; the last lines run them in order.
# Usage: windows_test.sh installer|zip PACKAGE_DIR VERSION RENDER_RUN_EXE DLL_DIRS QT_PLUGIN_DIR [PROBE_EXE]
# (DLL_DIRS: where render_run.exe finds Qt's and the compiler's DLLs, separated by colons;
# PROBE_EXE, for the installer: windows_probe.exe, which reads back a console's text and a
# window's controls)
set -euo pipefail

form=$1
packages=$2
version=$3
render_run_exe=$4
dll_dirs=$5
qt_plugins=$6
probe_exe=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine wineserver wrestool iconv xmllint strings Xvfb openbox xdotool wmctrl import; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/setup-debian.sh test" >&2; exit 1; }
done

# shellcheck source=tests/support/wine.sh
source "$here/../support/wine.sh"
render_run=$scratch/render_run

run wineboot -i || fail "wine could not make a prefix"

# render_run is built for Windows too, and runs from the build folder with Qt's DLLs and plugins
# found where Qt for Windows is. The program under test gets neither: it must bring its own.
# (Wine passes a variable QT_... to Windows programs only when it is set as WINEQT_...) It draws
# on the minimal platform: Qt for Windows has no offscreen one, which would need FreeType.
wine_path=$(tr ':' '\n' <<<"$dll_dirs" | sed 's|^|Z:|; s|/|\\|g' | paste -sd';')
cat >"$render_run" <<WRAPPER
#!/bin/sh
WINEPATH='$wine_path' WINEQT_PLUGIN_PATH='Z:$qt_plugins' WINEQT_QPA_PLATFORM=minimal \
    exec wine '$render_run_exe' "\$@" 2>>'$log'
WRAPPER
chmod +x "$render_run"

# The scenarios, each a function, run in order at the end.

# The zip, unpacked into a folder whose path has a space and letters beyond ASCII.
unpack_the_zip() {
    folder="$scratch/Téléchargements de Zoë"
    unzip_to "$packages/pipster-$version-windows-x64.zip" "$folder"
    "$here/../e2e/real_window_test.sh" "$folder/pipster-$version-windows-x64/pipster.exe" \
        "$render_run" wine
    echo "at 150 % on a 1280 x 900 screen, the window is whole and in view"
    "$here/../e2e/small_screen_test.sh" "$folder/pipster-$version-windows-x64/pipster.exe" wine
}

installer=$packages/pipster-$version-windows-x64.exe
# version_strings FILE: the strings of a Windows program's version resource, one a line (what is
# not text ends a line; letters beyond ASCII stay as they were decoded)
version_strings() {
    wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 | tr -cs '[:print:]\200-\377' '\n'
}
# expect_version_string WHAT STRINGS NAME VALUE
expect_version_string() {
    [ "$(grep -A1 -x "$3" <<<"$2" | tail -n 1)" = "$4" ] || fail "$1's version resource lacks $3 $4"
}
# expect_fixed_version WHAT FILE: the numbers Properties shows as "File version" and "Product
# version" (the fixed block after its signature bd 04 ef fe) are the version's, with a fourth 0
expect_fixed_version() {
    local b
    read -ra b < <(wrestool -x --raw --type=16 "$2" | od -An -v -tu1 | tr -s ' \n' ' ' |
        grep -o ' 189 4 239 254\( [0-9]*\)\{20\}' | head -n 1)
    ((${#b[@]} == 24)) || fail "$1 has no fixed version block"
    word() { echo $((b[$1] + 256 * b[$1 + 1])); }
    local file product
    file="$(word 10).$(word 8).$(word 14).$(word 12)"
    product="$(word 18).$(word 16).$(word 22).$(word 20)"
    [ "$file $product" = "$version.0 $version.0" ] ||
        fail "$1's fixed version block says file version $file, product version $product"
}

name_the_installer() {
    echo "the installer names itself, and is sharp at any scale"
    strings=$(version_strings "$installer")
    for pair in "ProductName:pipster" "ProductVersion:$version" "FileVersion:$version" "FileDescription:pipster $version Setup" \
        "CompanyName:The pipster developers" "LegalCopyright:$copyright"; do
        expect_version_string installer "$strings" "${pair%%:*}" "${pair#*:}"
    done
    expect_fixed_version installer "$installer"
    wrestool -x --raw --type=24 "$installer" | grep -Eq '<dpiAware[^>]*>true</dpiAware>' ||
        fail "the installer's manifest does not declare it DPI-aware"
}

# The installer's pages want a screen; pipster, started from the last of them, too.
start_desktop() {
    # shellcheck source=scripts/lib/x11-session.sh
    source "$here/../../scripts/lib/x11-session.sh"
    trap 'end_wine; end_session' EXIT
    start_display || fail "no display"
    openbox >/dev/null 2>&1 &
    pids+=($!)
    cp "$probe_exe" "$drive_c/windows_probe.exe"
}

close_pipster() {
    wmctrl -c Form1
    for _ in $(seq 600); do [ -z "$(running_here)" ] && return 0; sleep 0.2; done
    fail "pipster did not close: $(running_here)"
}
# finish_by_hand SETUP: once the files are in, the finish page with "Run pipster" ticked: Enter
# starts pipster. With "keep" it is left running.
finish_by_hand() {
    # The uninstaller is written last (over the old one when installing again).
    for _ in $(seq 600); do [ "$installed/Uninstall.exe" -nt "$work/started" ] && break; sleep 0.2; done
    [ "$installed/Uninstall.exe" -nt "$work/started" ] ||
        fail "nothing installed after the welcome and folder pages"
    sleep 1.5
    import -window root "$HOME/installer-last-page.png"
    # Beside "Run pipster", where the notices of what it is made of are.
    page=$(controls 'pipster Setup')
    grep -qx 'Button: Licences of the parts pipster is made of' <<<"$page" ||
        fail "the finish page does not point to the licences: $page"
    key_on_page Return # the finish page
    find_window '^Form1$' >/dev/null ||
        fail "the finish page did not start pipster (the page: $HOME/installer-last-page.png)"
    rm "$HOME/installer-last-page.png"
    [ -n "$(running_here)" ] || fail "pipster runs, but not as a program of this test's prefix"
    [ "${2:-}" = keep ] || close_pipster
    wait "$1" || fail "the installer failed"
}

install_through_pages() {
    echo "installs through its pages: its own name at their foot, no licence, no folder in the Start menu, pipster started at the end"
    touch "$work/started"
    wine "$installer" >>"$log" 2>&1 &
    setup=$!
    key_on_page Return # welcome
    page=$(controls 'pipster Setup')
    grep -Eqx "Static: pipster $version ?" <<<"$page" || fail "the installer's pages are not branded pipster $version: $page"
    if grep -qi nullsoft <<<"$page"; then fail "the installer names NSIS: $page"; fi
    grep -qxF 'Edit: C:\Program Files\pipster' <<<"$page" || fail "the folder page offers: $page"
    key_on_page Return # the folder
    finish_by_hand "$setup" keep
    [ -f "$installed/pipster.exe" ] || fail "no pipster.exe in Program Files"
    [ -f "$installed/platforms/qwindows.dll" ] || fail "no platform plugin beside pipster.exe"
    [ -f "$programs/pipster.lnk" ] || fail "no Start menu shortcut pipster directly under Programs"
    [ ! -e "$programs/pipster" ] || fail "a Start menu folder: $(find "$programs/pipster")"
    # (a shortcut keeps it in UTF-16 or, as wine writes it, in the ANSI code page)
    shortcut=$(strings -el "$programs/pipster.lnk"; strings "$programs/pipster.lnk")
    grep -qF 'Fill a window with dice, one a second' <<<"$shortcut" ||
        fail "the shortcut has no description for its tooltip"
    # The notices of what it ships of others' work, and their licence texts, installed beside it as
    # the zip has them.
    unzip_to "$packages/pipster-$version-windows-x64.zip" "$work/zip"
    for notice in THIRD-PARTY-NOTICES.txt licenses; do
        diff -r "$work/zip/pipster-$version-windows-x64/$notice" "$installed/$notice" >/dev/null ||
            fail "the installed $notice is not the zip's"
    done
}

refuse_while_running_silently() {
    echo "while pipster runs, installing or uninstalling silently refuses with status 2 and changes nothing"
    before=$(installed_state)
    status=0
    wine "$installer" /S >>"$log" 2>&1 || status=$?
    [ "$status" = 2 ] || fail "a silent install while pipster runs ended with $status"
    expect_unchanged "a silent install while pipster runs"
    # As Apps & features tells a deployment tool to uninstall it.
    status=$(quiet_uninstall)
    [ "$status" = 2 ] || fail "a silent uninstall while pipster runs ended with $status"
    expect_unchanged "a silent uninstall while pipster runs"
}

uninstall_by_hand_while_running() {
    echo "while pipster runs, uninstalling by hand asks to close it, and Cancel keeps everything"
    wine "$installed/Uninstall.exe" >>"$log" 2>&1
    question=$(controls 'pipster Uninstall')
    grep -q '^Static: pipster is running. Close it, then choose Retry.$' <<<"$question" ||
        fail "the uninstaller did not ask to close pipster: $question"
    key_on_page Escape
    for _ in $(seq 150); do [ -n "$(running_here 'Au_\.exe')" ] || break; sleep 0.2; done
    expect_unchanged "a cancelled uninstall"
}

install_by_hand_while_running() {
    echo "while pipster runs, installing by hand asks to close it at Install, and replaces it after Retry"
    touch "$work/started"
    wine "$installer" >>"$log" 2>&1 &
    setup=$!
    key_on_page Return # welcome
    key_on_page Return # the folder: Install
    question=$(controls 'pipster Setup')
    grep -q '^Static: pipster is running. Close it, then choose Retry.$' <<<"$question" ||
        fail "the installer did not ask to close pipster: $question"
    expect_unchanged "the installer, while it asked,"
    close_pipster
    key_on_page Return # Retry
    finish_by_hand "$setup"
}

cancel_over_installed_copy() {
    echo "opening the installer over it and cancelling, on the welcome or the folder page, changes nothing"
    before=$(installed_state)
    for pages_before in 0 1; do
        wine "$installer" >>"$log" 2>&1 &
        setup=$!
        for _ in $(seq "$pages_before"); do key_on_page Return; done
        key_on_page Escape
        key_on_page Return # Yes, quit
        status=0
        wait "$setup" || status=$?
        [ "$status" = 1 ] || fail "cancelling after $pages_before pages ended with $status"
        expect_unchanged "cancelling after $pages_before pages"
    done
}

install_silently_over_it() {
    echo "installs silently over it"
    run "$installer" /S || fail "the installer failed"
    [ -f "$programs/pipster.lnk" ] || fail "no Start menu shortcut"
    entry=$(reg_query "$uninstall_key")
    for value in 'DisplayName +REG_SZ +pipster' "DisplayVersion +REG_SZ +$version" \
        'Publisher +REG_SZ +The pipster developers' 'DisplayIcon +REG_SZ +C:\\Program Files\\pipster\\pipster.exe' \
        'InstallLocation +REG_SZ +C:\\Program Files\\pipster' \
        'UninstallString +REG_SZ +"C:\\Program Files\\pipster\\Uninstall.exe"' 'EstimatedSize +REG_DWORD +0x'; do
        grep -Eq "^ +$value" <<<"$entry" || fail "the Apps & features entry lacks $value: $entry"
    done
    if grep -q StartMenu <<<"$entry"; then fail "the Apps & features entry names a Start menu folder: $entry"; fi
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
    expect_fixed_version pipster.exe "$installed/pipster.exe"
    # Windows names the uninstaller by its description when it asks to let it run.
    expect_version_string Uninstall.exe "$(version_strings "$installed/Uninstall.exe")" FileDescription \
        "Uninstall pipster"
    # The copyright byte for byte: a resource script read in the wrong code page turns © into Â©.
    resource=$(wrestool -x --raw --type=16 "$installed/pipster.exe" | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')
    grep -qF "$copyright" <<<"$resource" ||
        fail "pipster.exe's copyright is not $copyright"
    manifest=$(wrestool -x --raw --type=24 --name=1 "$installed/pipster.exe")
    xmllint --noout - <<<"$manifest" || fail "pipster.exe's manifest is not well-formed XML"
    # Windows' side-by-side loader takes four parts and no fewer.
    for part in '<dpiAwareness xmlns="[^"]*">PerMonitorV2</dpiAwareness>' 'level="asInvoker"' \
        'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "<assemblyIdentity [^>]*version=\"$version\\.0\""; do
        grep -q "$part" <<<"$manifest" || fail "pipster.exe's manifest lacks $part"
    done
}

answer_help_and_version() {
    echo "--version and --help reach a Windows user: in a console, redirected, piped, and from the desktop"
    exe='"C:\Program Files\pipster\pipster.exe"'
    # In a console window, as a user types it there: the answer lands in that console, read back
    # from it, or, redirected to a file or piped to another program (the probe, which keeps what it
    # reads as it came), there and only there, byte for byte, a text file's line end included. Within
    # a bound: an answer that went astray into a message box would wait for a user.
    batch console "$exe --version" "$exe --help" "$exe --version > C:\\version.txt" \
        "$exe --version | C:\\windows_probe.exe stdin C:\\piped.txt" "$exe /? > C:\\help.txt" \
        'C:\windows_probe.exe console C:\console.txt "Qt: lays the window out right to left."'
    timeout 120 wine wineconsole cmd /c 'C:\console.cmd' >>"$log" 2>&1 ||
        fail "pipster.exe --version and --help in a console: no answer there (a message box instead?)"
    console=$(tr -d '\r' <"$drive_c/console.txt")
    [ "$(grep -cx "pipster $version" <<<"$console")" = 1 ] ||
        fail "pipster.exe --version in a console, once shown and twice redirected, showed: $console"
    grep -qx 'Usage: pipster \[options\]' <<<"$console" || fail "pipster.exe --help in a console showed: $console"
    grep -Eqx -- '  -v, --version +Shows the version and exits\.' <<<"$console" ||
        fail "pipster.exe --help in a console showed: $console"
    for file in version piped; do
        printf 'pipster %s\r\n' "$version" | cmp -s - "$drive_c/$file.txt" ||
            fail "pipster.exe --version, $file: $(od -c "$drive_c/$file.txt" | head -n 3)"
    done
    grep -q '^Usage: pipster \[options\]' "$drive_c/help.txt" || fail "pipster.exe /? wrote: $(cat "$drive_c/help.txt")"
    if grep -Eq -- '--(platform|display)' "$drive_c/help.txt"; then
        fail "pipster.exe /? lists options of X11 and Wayland: $(cat "$drive_c/help.txt")"
    fi
    # Started as Explorer starts it (ShellExecute, with no console and no standard handles), it
    # answers in a message box titled pipster, which Enter closes, ending the program.
    for option in --version '/?'; do
        wine rundll32.exe shell32.dll,ShellExec_RunDLL 'C:\Program Files\pipster\pipster.exe' "$option" >>"$log" 2>&1
        box=$(controls pipster)
        xdotool windowactivate --sync "$(find_window '^pipster$')" key Return
        for _ in $(seq 150); do [ -z "$(running_here)" ] && break; sleep 0.2; done
        [ -z "$(running_here)" ] || fail "pipster.exe $option went on after its message box: $(running_here)"
        grep -qx 'Button: OK' <<<"$box" || fail "pipster.exe $option from the desktop showed no message box: $box"
        if [ "$option" = --version ]; then
            grep -qx "Static: pipster $version" <<<"$box" || fail "pipster.exe --version's message box: $box"
        else
            # Lines of its own, without the columns a proportional font cannot line up.
            for line in 'Static: Usage: pipster \[options\]' '-v, --version'; do
                grep -qx -- "$line" <<<"$box" || fail "pipster.exe /?'s message box: $box"
            done
            if grep -q '[^ ]  ' <<<"$box"; then fail "pipster.exe /?'s message box has columns: $box"; fi
        fi
    done
    rm "$drive_c/console.cmd" "$drive_c"/{console,version,piped,help,probe}.txt
    files_before=$(cd "$drive_c" && find . | sort)
}

install_again_silently() {
    echo "installing again silently replaces the installed copy, with one entry"
    rm "$installed/Qt6Gui.dll"
    run "$installer" /S || fail "the second install failed"
    [ -f "$installed/Qt6Gui.dll" ] || fail "installing again did not repair the installed copy"
    entries=$(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall')
    [ "$(grep -ci pipster <<<"$entries")" = 1 ] || fail "Apps & features lists pipster other than once: $entries"
    [ "$(cd "$drive_c" && find . | sort)" = "$files_before" ] || fail "the second install left other files"
}

run_installed_in_a_real_window() {
    echo "the installed program, in a real window"
    "$here/../e2e/real_window_test.sh" "$installed/pipster.exe" "$render_run" wine
}

keep_a_folder_of_ones_own() {
    echo "a folder of one's own is kept: installing again goes there and offers it, and the old one goes"
    own='C:\Program Files\pip stér Zoë'
    own_folder="$drive_c/Program Files/pip stér Zoë"
    cp "$installer" "$drive_c/setup.exe"
    batch own "C:\setup.exe /S /D=$own" 'exit %errorlevel%'
    run cmd /c 'C:\own.cmd' || fail "installing into $own failed"
    [ -f "$own_folder/pipster.exe" ] || fail "nothing installed in $own"
    [ ! -e "$installed" ] || fail "the copy in the old folder stayed: $(find "$installed")"
    run "$installer" /S || fail "installing again over $own failed"
    [ -f "$own_folder/pipster.exe" ] || fail "installing again did not keep $own"
    [ ! -e "$installed" ] || fail "installing again went to the default folder"
    wine "$installer" >>"$log" 2>&1 &
    setup=$!
    key_on_page Return # welcome
    page=$(controls 'pipster Setup')
    grep -qxF "Edit: $own" <<<"$page" || fail "the folder page does not offer $own: $page"
    key_on_page Escape
    key_on_page Return # Yes, quit
    wait "$setup" || true
    # An older version's entry, as the installers before this one wrote it: another version, and no
    # InstallLocation, so its uninstaller names the folder. The new version replaces it there.
    wine reg add "$uninstall_key" /v DisplayVersion /d 0.0.9 /f >>"$log" 2>&1
    wine reg delete "$uninstall_key" /v InstallLocation /f >>"$log" 2>&1
    run "$installer" /S || fail "installing over an older version failed"
    [ -f "$own_folder/pipster.exe" ] || fail "installing over an older version left $own"
    [ ! -e "$installed" ] || fail "installing over an older version went to the default folder"
    entry=$(reg_query "$uninstall_key")
    for value in "DisplayVersion +REG_SZ +$version" "InstallLocation +REG_SZ +C:\\\\Program Files\\\\pip stér Zoë"; do
        grep -Eq "^ +$value\$" <<<"$entry" || fail "installing over an older version left the entry: $entry"
    done

    rm "$drive_c/own.cmd" "$drive_c/setup.exe" "$drive_c/probe.txt"
}

uninstall_without_a_trace() {
    echo "uninstalls silently, without a trace"
    status=$(quiet_uninstall)
    [ "$status" = 0 ] || fail "the silent uninstall ended with $status"
    wineserver -w # which writes the registry's files
    left=$(find "$WINEPREFIX" -iname '*pipster*' -o -name 'pip stér Zoë')
    [ -z "$left" ] || fail "left behind: $left"
    if grep -i pipster "$WINEPREFIX"/*.reg; then fail "left in the registry"; fi
}

case $form in
zip) unpack_the_zip ;;
installer)
    [ -f "$probe_exe" ] || fail "the installer's test needs windows_probe.exe"
    # As the build wrote it: the year of its SOURCE_DATE_EPOCH, or of the day it was configured.
    copyright=${PIPSTER_EXPECTED_COPYRIGHT:?set by the test to the copyright line the build wrote}
    name_the_installer
    start_desktop
    install_through_pages
    refuse_while_running_silently
    uninstall_by_hand_while_running
    install_by_hand_while_running
    cancel_over_installed_copy
    install_silently_over_it
    answer_help_and_version
    install_again_silently
    run_installed_in_a_real_window
    keep_a_folder_of_ones_own
    uninstall_without_a_trace
    ;;
esac
echo PASS
