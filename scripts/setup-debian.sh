#!/usr/bin/env bash
# Installs from Debian's archive whatever pipster still lacks for one purpose, and nothing more:
#   (none)      building and running it
#   check       the quick loop, scripts/check: the native and WebAssembly builds with their tests,
#               clang-format and shellcheck
#   soak        the soak run: the native build with its tests
#   leak-check  the real-window session under LeakSanitizer: clang's sanitizers and an X display
#   bench       the measurements: Google Benchmark, an X display, the browser version and Chromium
#   package     its Debian package; windows, its Windows build (Qt for Windows among it); web, its
#               browser version
#   test        all of that, and what the whole test suite uses besides (a Wayland compositor,
#               wine, debootstrap, autopkgtest among it)
# What building pipster takes is read from debian/control's Build-Depends, the one place it is
# named. They come in as what a small local package, pipster-deps, depends on, so that they can
# be taken off again in one go:
#   apt-get purge pipster-deps
#   apt-get autoremove --purge -o APT::AutoRemove::SuggestsImportant=false
# Usage: scripts/setup-debian.sh [check|soak|leak-check|bench|package|windows|web|test]
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-}
case $level in
"" | check | soak | leak-check | bench | package | windows | web | test) ;;
*) echo "usage: scripts/setup-debian.sh [check|soak|leak-check|bench|package|windows|web|test]" >&2; exit 2 ;;
esac
# wanted_for LEVEL...: whether this set-up is for one of them
wanted_for() { local wanted; for wanted in "$@"; do [ "$level" = "$wanted" ] && return 0; done; return 1; }

# debian/control's Build-Depends, one a line, versions kept and build profiles taken off; with
# "nocheck", those only the tests need (<!nocheck>) left out.
build_depends() {
    sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p;}' debian/control | tr ',' '\n' |
        { if [ "${1:-}" = nocheck ]; then grep -v '<!nocheck>'; else cat; fi; } |
        sed 's/<[^>]*>//g; s/^ *//; s/ *$//' | grep .
}

[ -f debian/control ] || {
    echo "No debian/control here, which names what building pipster takes (the upstream tarball" \
        "leaves debian/ out): docs/packaging.md names the packages and how to build" >&2
    exit 1
}

# Only what is used is installed: Recommends stay out, so everything needed is named here.
packages=(make cmake)
# The desktop program: what building it takes, but debhelper, which only the Debian package's
# build uses; qt6-qpa-plugins holds Qt's X11 platform, without which no window opens. The browser
# version alone ("web") needs neither Qt nor g++.
if ! wanted_for web; then
    mapfile -t -O ${#packages[@]} packages < <(build_depends nocheck | grep -v '^debhelper-compat\b')
    packages+=(g++ qt6-qpa-plugins fonts-dejavu-core)
fi
# Its tests, as the native build runs them.
if wanted_for check soak leak-check bench package test; then
    mapfile -t -O ${#packages[@]} packages < <(build_depends | grep -v '^debhelper-compat\b')
fi
# "package": what building the Debian package takes, the tests it runs while it builds among it.
# dpkg-buildpackage refuses to build without build-essential, which dpkg-dev only recommends.
if wanted_for package test; then
    mapfile -t -O ${#packages[@]} packages < <(build_depends)
    packages+=(build-essential dpkg-dev fakeroot lintian)
fi
# "windows": the cross compiler, what scripts/windows-qt builds Qt with, NSIS for the installer,
# what makes the zip's bytes the same in every build, and what signs (and checks the certificate)
# when a certificate is given.
if wanted_for windows test; then
    packages+=(g++-mingw-w64-x86-64-posix dpkg-dev ninja-build nsis strip-nondeterminism osslsigncode openssl)
fi
# "web": clang with wasi-libc, libc++ and compiler-rt for wasm32, lld, and llvm's ar, which build
# the browser version; node, which runs the program that writes the page's form (and the tests);
# what makes its zip's bytes the same in every build; python3, which serves it; dpkg-dev, whose
# dpkg-parsechangelog scripts/package reads. The quick loop builds and tests the core with it,
# GoogleTest from Debian's sources.
if wanted_for web check bench test; then
    packages+=(clang-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 lld-14
               llvm-14 strip-nondeterminism python3 dpkg-dev nodejs)
fi
wanted_for check bench test && packages+=(googletest)
# The linters the quick loop runs; git lists the files they read.
wanted_for check test && packages+=(clang-format shellcheck git)
# The sanitized build: clang and its sanitizers' runtime.
wanted_for leak-check test && packages+=(clang libclang-rt-14-dev)
# A real X display with a window manager, driven and read back: xauth is what xvfb-run needs,
# procps gives pgrep and ps.
wanted_for leak-check bench test && packages+=(xvfb xauth procps openbox xdotool wmctrl x11-utils imagemagick)
# The measurements: Google Benchmark; Chromium, driven by puppeteer-core, which npm fetches.
wanted_for bench test && packages+=(libbenchmark-dev chromium)
wanted_for bench test && ! command -v npm >/dev/null && packages+=(npm)
# The rest of the suite: Wayland, the installed files' validators and the icons' tools, wine,
# tesseract, which reads the words of pipster's window under wine off a screenshot, the
# reproducibility test's tools and French locale (locales holds the sources localedef makes it
# from), debootstrap and autopkgtest for the clean root the installed package's tests run in.
if wanted_for test; then
    packages+=(weston qt6-wayland desktop-file-utils appstream librsvg2-bin icoutils icnsutils
               wine wine64 tesseract-ocr tesseract-ocr-eng clang-tidy faketime diffoscope-minimal
               libxml2-utils locales debootstrap autopkgtest)
    # Debian 12's own node, which a test runs the browser version under where the machine's node
    # is another, reads these of its built-in modules from /usr/share/nodejs.
    packages+=(node-acorn node-cjs-module-lexer node-undici)
fi

# What is there already, by name, versions aside: a package installed, or one an installed
# package provides (debhelper provides debhelper-compat).
provided=$(dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed //p' |
    tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep . || true)
missing=()
for package in "${packages[@]}"; do
    name=${package%% *}
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
        grep -qxF "$name" <<<"$provided" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    refuse() {
        local names
        names=$(printf '%s\n' "${missing[@]%% *}" | sort -u | paste -sd ' ')
        echo "Installing $names needs root: run this again as root, or have root install sudo" \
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
mapfile -t depends < <(printf '%s\n' "${depends[@]}" | tr -d ' ' | sort -u)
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
