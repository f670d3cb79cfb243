#!/usr/bin/env bash
# Installs from Debian's archive whatever pipster still lacks: what it takes to build and run it,
# and with the argument "test", what its tests use as well (a real X display among them).
set -euo pipefail

packages=(g++ make cmake qt6-base-dev fonts-dejavu-core)
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev xvfb openbox xdotool wmctrl x11-utils imagemagick
               clang libclang-rt-14-dev libbenchmark-dev desktop-file-utils appstream
               g++-mingw-w64-x86-64-posix googletest wine64)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
