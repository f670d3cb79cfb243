# shellcheck shell=bash
# The wine of the Windows tests that source this file: a fresh prefix in a scratch folder of the
# test's own ($scratch, in the tests' TMPDIR inside the build folder), so that tests side by side
# never share one; no menu entries or desktop links in the user's desktop, no .NET or web engine
# to offer, and none of wine's debugging chatter. On exit wine stops and the folder goes.
# Sets: scratch, WINEPREFIX, drive_c, log (wine's messages, shown when the test fails), and where
# pipster is installed: installed (its folder), programs (the Start menu's), uninstall_key (its
# Apps & features entry). Defines: fail, running_here, run, reg_query, installed_state,
# expect_unchanged, batch, quiet_uninstall, find_window, key_on_page, controls; and, from
# helpers.sh,
# wine_environment, unzip_to, deb_times, copy_tree.

# shellcheck source=tests/support/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/helpers.sh"
scratch=$(mktemp -d)
wine_environment "$scratch/wine"
# Wine turns file names into Windows' with the locale's encoding.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
log=$scratch/wine.log
drive_c=$WINEPREFIX/drive_c
end_wine() {
    local status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ "$status" != 0 ] && [ -s "$log" ]; then
        echo "wine's messages while it ran the test's programs:" >&2
        tail -n 40 "$log" >&2
    fi
    rm -rf --one-file-system "$scratch"
}
trap end_wine EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# running_here [PATTERN]: the processes of this test's prefix whose command line matches (by
# default pipster.exe's; another prefix may run its own).
running_here() {
    local pid
    for pid in $(pgrep -f "${1:-pipster\.exe}"); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    true
}
# run PROGRAM ARGS...: runs it under wine to its end, with wine's messages in the log.
run() { wine "$@" >>"$log" 2>&1 && wineserver -w; }
# The registry's answer to a query, one line each, without Windows' line ends, in UTF-8 (reg
# writes the console's code page).
reg_query() { wine reg query "$@" 2>>"$log" | iconv -f CP437 -t UTF-8 | tr -d '\r'; }
# Where the installer puts pipster, its shortcut and its Apps & features entry.
# shellcheck disable=SC2034  # for the tests that source this file
installed="$drive_c/Program Files/pipster"
programs="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pipster'
# installed_state [FOLDER...]: what an installed copy is, its files (in Program Files and the
# folders named) with their sizes, its shortcut and its Apps & features entry
installed_state() {
    find "$drive_c/Program Files" "$programs" "$@" -printf '%p %s\n' | sort
    # (reg ends its answer with a blank line or two, as it likes)
    reg_query "$uninstall_key" /s | grep .
}
# expect_unchanged WHAT [FOLDER...]: the installed copy is as it was in $before, which the test
# sets from installed_state
expect_unchanged() {
    local what=$1
    shift
    # shellcheck disable=SC2154
    [ "$(installed_state "$@")" = "$before" ] ||
        fail "$what changed: $(diff <(echo "$before") <(installed_state "$@"))"
}
# batch NAME LINE...: a batch file C:\NAME.cmd, with Windows' line ends, in the console's code
# page as cmd reads it
batch() {
    local name=$1
    shift
    printf '%s\r\n' '@echo off' "$@" | iconv -f UTF-8 -t CP437 >"$drive_c/$name.cmd"
}

# quiet_uninstall: the status of the entry's QuietUninstallString, run as a deployment tool runs it,
# once what it left to finish has ended too (the uninstaller, run again, and its copy in the
# temporary folder, Au_.exe)
quiet_uninstall() {
    local command status=0
    command=$(reg_query "$uninstall_key" /v QuietUninstallString | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
    [ -n "$command" ] || fail "the Apps & features entry has no QuietUninstallString"
    batch quiet-uninstall "$command" 'exit %errorlevel%'
    wine cmd /c 'C:\quiet-uninstall.cmd' >>"$log" 2>&1 || status=$?
    for _ in $(seq 150); do [ -z "$(running_here '(Uninstall|Au_)\.exe')" ] && break; sleep 0.2; done
    rm "$drive_c/quiet-uninstall.cmd"
    echo "$status"
}

# What follows needs a display (scripts/lib/x11-session.sh's start_display) and windows_probe.exe
# copied to C:\.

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
# key_on_page KEY: KEY on the installer's page (or question) now showing, once it has been shown
# a moment
key_on_page() {
    local window
    sleep 1.5
    window=$(find_window '^pipster (Setup|Uninstall) ?$') || fail "no installer window"
    xdotool windowactivate --sync "$window" key "$1" 2>/dev/null ||
        fail "the installer window went away before $1"
}
# controls TITLE: "class: text" of each control of the windows so titled, as windows_probe reads
# them, one a line
controls() {
    rm -f "$drive_c/probe.txt"
    wine "$drive_c/windows_probe.exe" window 'C:\probe.txt' "$1" >>"$log" 2>&1 ||
        fail "no window $1 to read"
    tr -d '\r' <"$drive_c/probe.txt"
}
