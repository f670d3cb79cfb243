# shellcheck shell=bash
# What several test and benchmark scripts do alike, sourced by them: one copy each.

# cannot_run WHY: the test needs what is not here (a tool, or a part of the tree that the upstream
# tarball leaves out): said in one line, and skipped (77, which CTest counts as skipped). Under
# PIPSTER_SKIP_NOTHING=1 (scripts/test, whose set-up brings everything) it fails instead, so that
# a missing install step cannot hide.
cannot_run() {
    if [ "${PIPSTER_SKIP_NOTHING:-}" = 1 ]; then
        echo "FAIL: $1" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}

# need_tools TOOL...: cannot_run unless every TOOL is on PATH
need_tools() {
    local tool missing=()
    for tool; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    [ ${#missing[@]} -eq 0 ] ||
        cannot_run "needs ${missing[*]}: scripts/setup-debian.sh test installs it, docs/packaging.md names the packages"
}

# wine_environment PREFIX: wine with its prefix in PREFIX, no menu entries or desktop links in the
# user's desktop, no .NET or web engine to offer, none of its debugging chatter, and no session
# bus of its own (one wine would start outlives it).
wine_environment() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
}

# unzip_to ZIP FOLDER: the zip's files in FOLDER, made if need be.
unzip_to() {
    mkdir -p "$2" && (cd "$2" && cmake -E tar xf "$1")
}

# deb_times DEB: the modification times of everything the package holds, each once, in UTC.
deb_times() {
    dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time --utc | awk '{ print $4 " " $5 }' | sort -u
}

# copy_tree SOURCE_DIR FOLDER: the tree as it is (its uncommitted changes and new files too), without
# its builds and without git, in FOLDER, made if need be.
copy_tree() {
    mkdir -p "$2"
    if git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$1" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -)
    else
        (cd "$1" && tar --exclude=./build -cf - .)
    fi | tar -xf - -C "$2"
}
