#!/usr/bin/env bash
# Installs from Debian's archive whatever pipster still lacks: what it takes to build and run it,
# with the argument "package" what its Debian package takes, and with "test" what its tests use
# as well (a real X display and a Wayland compositor among them).
set -euo pipefail

# libxkbcommon-dev only quiets Qt's CMake files, which look for it on every configure.
packages=(g++ make cmake qt6-base-dev libxkbcommon-dev fonts-dejavu-core)
# "package": what building the Debian package takes; "test" includes it.
if [ "${1:-}" = test ] || [ "${1:-}" = package ]; then
    packages+=(debhelper dpkg-dev lintian)
fi
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev xvfb openbox xdotool wmctrl x11-utils imagemagick weston qt6-wayland
               clang libclang-rt-14-dev libbenchmark-dev desktop-file-utils appstream librsvg2-bin icoutils icnsutils
               g++-mingw-w64-x86-64-posix googletest wine64)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
        echo "Installing ${missing[*]} needs root: run this again as root, or install sudo (as root: apt-get install sudo) and add yourself to the sudo group." >&2
        exit 1
    }
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
