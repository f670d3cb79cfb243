#!/usr/bin/env bash
# One linter over the project's own files, with zero findings allowed; each finding names its file
# and line. clang-tidy reads the build's compile commands, so it checks the code as built.
# Usage: lint.sh clang-format|clang-tidy|shellcheck SOURCE_DIR BUILD_DIR
set -euo pipefail

linter=$1
build=$(realpath "$3")
# shellcheck source=tests/support/helpers.sh
source "$2/tests/support/helpers.sh"
cd "$2"
need_tools "$linter" git
# The files linted are those git holds: an unpacked tarball has no list of its own (and may lie
# inside another checkout).
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] || cannot_run "$PWD is not a git checkout"
files() { git ls-files "$@"; }

case $linter in
clang-format)
    files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    ;;
clang-tidy)
    [ -f "$build/compile_commands.json" ] ||
        { echo "no $build/compile_commands.json: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2; exit 1; }
    # The sources under src/ and tests/ that this build compiles; their headers come with them.
    built=$(sed -n 's|^ *"file": "\(.*\)",\{0,1\}$|\1|p' "$build/compile_commands.json" | sort -u)
    sources=()
    for file in $(files 'src/*.cpp' 'tests/*.cpp'); do
        grep -qxF "$PWD/$file" <<<"$built" && sources+=("$file")
    done
    [ ${#sources[@]} -gt 0 ] || { echo "no sources to check in $build" >&2; exit 1; }
    # One file a run, as many at once as there are cores. Its stderr counts the warnings it was
    # told to leave out of its own files; when it fails, what it said there is shown.
    if ! printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet \
        2>"$build/clang-tidy.stderr"; then
        grep -v '^[0-9]* warnings\{0,1\} generated\.$' "$build/clang-tidy.stderr" >&2 || [ $? = 1 ]
        exit 1
    fi
    ;;
shellcheck)
    # Scripts by their name or their first line; sourced ones are followed from the tree's root.
    mapfile -t scripts < <({ files '*.sh'; files | while read -r file; do
        head -n 1 "$file" 2>/dev/null | grep -qE '^#!.*\b(ba)?sh\b' && echo "$file"; done; } | sort -u)
    shellcheck -x -f gcc "${scripts[@]}"
    ;;
*)
    echo "unknown linter $linter" >&2
    exit 2
    ;;
esac
echo "$linter: no findings"
