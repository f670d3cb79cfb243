#!/usr/bin/env bash
# Installs from Debian's archive whatever pipster still lacks: what it takes to build and run it,
# with the argument "package" what its Debian package takes, with "windows" what building it for
# Windows takes (Qt for Windows among it), with "web" what building its browser version takes, and
# with "test" all that and what its tests use as well (a real X display, a Wayland compositor,
# wine and Chromium among them). They come in as what a small local package, pipster-deps,
# depends on, so that they can be taken off again in one go:
#   apt-get purge pipster-deps
#   apt-get autoremove --purge -o APT::AutoRemove::SuggestsImportant=false
# Usage: scripts/setup-debian.sh [package|windows|web|test]
set -euo pipefail

# Only what is used is installed: Recommends stay out, so everything needed is named here.
# libxkbcommon-dev only quiets Qt's CMake files, which look for it on every configure;
# qt6-qpa-plugins holds Qt's X11 platform, without which no window opens.
packages=(make cmake)
# The desktop program; the browser version alone ("web") needs neither Qt nor g++.
[ "${1:-}" = web ] || packages+=(g++ qt6-base-dev libxkbcommon-dev qt6-qpa-plugins fonts-dejavu-core)
# "package": what building the Debian package takes, the tests it runs while it builds among it;
# "test" includes it. dpkg-buildpackage refuses to build without build-essential, which dpkg-dev
# only recommends.
if [ "${1:-}" = test ] || [ "${1:-}" = package ]; then
    packages+=(build-essential debhelper dpkg-dev fakeroot lintian libgtest-dev)
fi
# "windows": the cross compiler, what scripts/windows-qt builds Qt with, NSIS for the installer,
# what makes the zip's bytes the same in every build, and what signs (and checks the certificate)
# when a certificate is given.
if [ "${1:-}" = test ] || [ "${1:-}" = windows ]; then
    packages+=(g++-mingw-w64-x86-64-posix dpkg-dev ninja-build nsis strip-nondeterminism osslsigncode openssl)
fi
# "web": clang with wasi-libc, libc++ and compiler-rt for wasm32, lld, and llvm's ar, which build
# the browser version; what makes its zip's bytes the same in every build; python3, which serves
# it; dpkg-dev, whose dpkg-parsechangelog reads the version.
if [ "${1:-}" = test ] || [ "${1:-}" = web ]; then
    packages+=(clang-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 lld-14
               llvm-14 strip-nondeterminism python3 dpkg-dev)
fi
# xauth is what xvfb-run needs, procps gives pgrep and ps, locales the sources localedef makes
# the reproducibility test's French locale from, debootstrap and autopkgtest the clean root the
# installed package's tests run in; node (with npm, where the node installed lacks it) runs the
# browser version's tests and fetches puppeteer-core, which drives Chromium.
if [ "${1:-}" = test ]; then
    packages+=(libgtest-dev xvfb xauth procps openbox xdotool wmctrl x11-utils imagemagick weston qt6-wayland
               clang libclang-rt-14-dev libbenchmark-dev desktop-file-utils appstream librsvg2-bin icoutils icnsutils
               googletest wine wine64 clang-format clang-tidy shellcheck git faketime diffoscope-minimal
               libxml2-utils locales debootstrap autopkgtest nodejs chromium)
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    refuse() {
        echo "Installing ${missing[*]} needs root: run this again as root, or have root install sudo" \
            "(apt-get install sudo) and add you to the sudo group (adduser $(id -un) sudo), then log in again." >&2
        exit 1
    }
    command -v sudo >/dev/null || refuse
    # Asked without a password, sudo says "may not run sudo" only to a user it never lets in.
    [[ $(LC_ALL=C sudo -n -v 2>&1) == *"may not run sudo"* ]] && refuse
    sudo=(sudo)
fi
# sudo resets the environment, so the frontend is set on its far side.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q)

# pipster-deps depends on what this level needs and on what an earlier set-up had it depend on.
depends=("${packages[@]}")
if earlier=$(dpkg-query -W -f='${Depends}' pipster-deps 2>/dev/null); then
    mapfile -t -O ${#depends[@]} depends < <(tr ',' '\n' <<<"$earlier" | tr -d ' ' | grep .)
fi
mapfile -t depends < <(printf '%s\n' "${depends[@]}" | sort -u)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pipster-deps/DEBIAN"
cat >"$work/pipster-deps/DEBIAN/control" <<CONTROL
Package: pipster-deps
Version: 1.$(date +%s)
Architecture: all
Maintainer: The pipster developers <pipster@pipster.invalid>
Depends: $(printf '%s, ' "${depends[@]}" | sed 's/, $//')
Description: what building, packaging and testing pipster needs
 Installed by pipster's scripts/setup-debian.sh. Purge it, then run apt-get
 autoremove -o APT::AutoRemove::SuggestsImportant=false to remove what it
 brought in.
CONTROL
dpkg-deb --root-owner-group --build "$work/pipster-deps" "$work/pipster-deps.deb" >/dev/null
chmod 755 "$work" # apt reads the package as its own unprivileged user
"${apt[@]}" update
"${apt[@]}" install -y --no-install-recommends "$work/pipster-deps.deb"
