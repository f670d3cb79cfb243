#!/usr/bin/env bash
# scripts/windows-qt run twice at once builds Qt once: the second run waits for the first and
# prints the same folder, which holds one complete Qt, not another nested in it, and no partial
# folder is left; the folder's key changes with what builds Qt. The build itself is stood in for
# (fetching the source, configure, cmake), so this takes seconds.
# Usage: windows_qt_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The script with its toolchain file, beside stand-ins for the set-up and the notices.
mkdir -p "$work/tree/scripts/lib" "$work/tree/cmake" "$work/bin"
cp "$source_dir/scripts/windows-qt" "$work/tree/scripts/"
cp "$source_dir/cmake/mingw-w64-x86_64.cmake" "$work/tree/cmake/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/setup-debian.sh"
cat >"$work/tree/scripts/lib/qt-notices" <<'STANDIN'
#!/bin/sh
mkdir -p "$4"
STANDIN
# apt-get names this machine's mirror, keeps the sources list it updates from, and fetches a
# source of one file, listed in its .dsc; dpkg-source unpacks a configure that notes each build
# (and where it installs) in the build folder and in $BUILDS.
cat >"$work/bin/apt-get" <<'STANDIN'
#!/bin/sh
case " $* " in
*" indextargets "*)
    echo "http://mirror.invalid/debian/ bookworm main deb"
    echo "http://mirror.invalid/debian/ bookworm-updates main deb"
    echo "http://mirror.invalid/debian/ bookworm contrib deb"
    exit 0 ;;
*" update"*) for word in "$@"; do case $word in Dir::Etc::SourceList=*) cp "${word#*=}" "$SOURCES" ;; esac; done; exit 0 ;;
*" source "*) ;;
*) exit 0 ;;
esac
echo qt >qt6-base.orig.tar.xz
printf 'Checksums-Sha256:\n %s 3 qt6-base.orig.tar.xz\n' "$(sha256sum qt6-base.orig.tar.xz | cut -d' ' -f1)" >qt6-base_1.dsc
STANDIN
cat >"$work/bin/dpkg-source" <<'STANDIN'
#!/bin/sh
mkdir -p "$4/debian"
printf 'qt6-base (1) unstable; urgency=medium\n\n  * x\n\n -- A <a@b.invalid>  Wed, 16 Dec 2026 12:00:00 +0000\n' >"$4/debian/changelog"
printf '#!/bin/sh\nenv | grep -E "^(C|CXX|CPP|LD|RC)FLAGS=" >"$FLAGS"\nwhile [ "$1" != -prefix ]; do shift; done\necho "$2" >prefix\necho "$2" >>"$BUILDS"\n' >"$4/configure"
chmod +x "$4/configure"
STANDIN
# cmake builds slowly enough for the second run to come while the first builds, and installs a
# Qt whose DLLs carry the time stamp the script checks (in a PE header at 0x40).
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/bash
case $1 in
--version) echo "cmake version 3.25.1" ;;
--build) sleep 3 ;;
--install)
    prefix=$(cat prefix)
    mkdir -p "$prefix/lib/cmake/Qt6" "$prefix/bin" "$prefix/plugins/platforms"
    touch "$prefix/lib/cmake/Qt6/Qt6Config.cmake"
    le32() { printf "\\\\x%02x\\\\x%02x\\\\x%02x\\\\x%02x" $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
    { head -c 60 /dev/zero; printf "$(le32 64)PE\\0\\0\\0\\0\\0\\0$(le32 "$SOURCE_DATE_EPOCH")"; } >"$prefix/bin/Qt6Core.dll"
    cp "$prefix/bin/Qt6Core.dll" "$prefix/plugins/platforms/qwindows.dll"
    ;;
esac
STANDIN
chmod +x "$work/tree/scripts/"* "$work/tree/scripts/lib/"* "$work/bin/"*

export PATH=$work/bin:$PATH BUILDS=$work/builds SOURCES=$work/sources.list FLAGS=$work/flags
# What the runs leave in TMPDIR is looked at below.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
cache=$work/cache
LDFLAGS=-Wl,--caller CPPFLAGS=-DCALLER CXXFLAGS=-O0 "$work/tree/scripts/windows-qt" "$cache" >"$work/first.out" 2>"$work/first.err" &
first=$!
sleep 1
status=0
"$work/tree/scripts/windows-qt" "$cache" >"$work/second.out" 2>"$work/second.err" || status=$?
wait "$first" || fail "the first run failed: $(cat "$work/first.err")"
[ "$status" = 0 ] || fail "the second run failed: $(cat "$work/second.err")"

prefix=$(cat "$work/first.out")
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "the first run printed '$prefix', which holds no Qt"
[ "$(cat "$work/second.out")" = "$prefix" ] || fail "the second run printed '$(cat "$work/second.out")', not $prefix"
grep -q '^Waiting for another run' "$work/second.err" || fail "the second run did not wait: $(cat "$work/second.err")"
[ "$(wc -l <"$BUILDS")" = 1 ] || fail "Qt was built $(wc -l <"$BUILDS") times: $(cat "$BUILDS")"
[ -z "$(find "$prefix" -mindepth 1 -name 'qt-*')" ] || fail "a Qt nested in $prefix: $(find "$prefix" -mindepth 1 -name 'qt-*')"
[ "$(find "$cache" -maxdepth 1 -name '*.partial')" = "" ] || fail "a partial folder was left in $cache"

[ -z "$(ls -A "$TMPDIR")" ] || fail "the runs left their work in TMPDIR: $(ls -A "$TMPDIR")"
# The caller's flags reach no DLL: the build sets its own, the work folder's prefix map alone.
grep -q '^LDFLAGS=\|^CPPFLAGS=' "$FLAGS" && fail "the caller's flags reached the build: $(cat "$FLAGS")"
grep -qx 'CXXFLAGS=-ffile-prefix-map=[^ ]*=/qt' "$FLAGS" || fail "the build's CXXFLAGS: $(cat "$FLAGS")"
printf 'deb-src http://mirror.invalid/debian/ %s main\n' bookworm bookworm-updates >"$work/expected-sources"
diff "$work/expected-sources" "$SOURCES" >&2 || fail "the source was not fetched from this machine's mirror and suites"

echo "a third run takes the built Qt without a word"
"$work/tree/scripts/windows-qt" "$cache" >"$work/third.out" 2>"$work/third.err" || fail "the third run failed"
if [ "$(cat "$work/third.out")" != "$prefix" ] || [ -s "$work/third.err" ]; then
    fail "the third run printed '$(cat "$work/third.out")' and said: $(cat "$work/third.err")"
fi
[ "$(wc -l <"$BUILDS")" = 1 ] || fail "the third run built Qt again"

echo "the key names what builds Qt: a tool's or a package's other version, what a script does; not a comment, nor the caller's flags"
key() { "$work/tree/scripts/windows-qt" --key 2>"$work/key.err"; }
key=$(key) || fail "--key failed: $(cat "$work/key.err")"
[[ $prefix == *-"$key" ]] || fail "--key printed '$key', which does not name $prefix"
# stand_in NAME LINE: a tool first on the PATH that says LINE when asked its version
stand_in() {
    mkdir -p "$work/other"
    printf '#!/bin/sh\necho "%s"\n' "$2" >"$work/other/$1"
    chmod +x "$work/other/$1"
}
stand_in x86_64-w64-mingw32-g++-posix "x86_64-w64-mingw32-g++-posix (GCC) 12.2.1-posix 20230501"
[ "$(PATH=$work/other:$PATH key)" != "$key" ] || fail "a compiler of another version gives the same key"
rm -r "$work/other"
mkdir "$work/other"
cat >"$work/other/dpkg-query" <<'STANDIN'
#!/bin/sh
/usr/bin/dpkg-query "$@" | sed 's/^binutils-mingw-w64-x86-64 .*/binutils-mingw-w64-x86-64 2.40-2+10.99/'
STANDIN
chmod +x "$work/other/dpkg-query"
[ "$(PATH=$work/other:$PATH key)" != "$key" ] || fail "another version of binutils-mingw-w64-x86-64 gives the same key"
rm -r "$work/other"
[ "$(CXXFLAGS=-O0 LDFLAGS=-s key)" = "$key" ] || fail "the caller's CXXFLAGS and LDFLAGS change the key"
# change FILE SED_SCRIPT SAME|OTHER WHAT: the key after FILE is changed so, then FILE as it was
change() {
    cp "$1" "$work/kept"
    sed -i "$2" "$1"
    local changed
    changed=$(key) || fail "--key failed after $4: $(cat "$work/key.err")"
    cp "$work/kept" "$1"
    if [ "$3" = same ]; then [ "$changed" = "$key" ] || fail "$4 changes the key"
    else [ "$changed" != "$key" ] || fail "$4 gives the same key"; fi
}
windows_qt=$work/tree/scripts/windows-qt
change "$windows_qt" '2i # A comment fixed.' same "a comment in windows-qt"
change "$windows_qt" 's/^# Usage: .*/# Usage: windows-qt, reworded/' same "windows-qt's usage line"
change "$windows_qt" 's/^\(    # The source, through a sources list of our own\)/\1, reworded/' same "a comment in the build"
change "$windows_qt" 's/cmake --build . --parallel/cmake --build . --parallel 1/' other "another build command"
change "$windows_qt" 's/ -no-feature-wizard)/)/' other "a configure option taken off"
change "$work/tree/scripts/lib/qt-notices" "\$a # changed" same "a comment in scripts/lib/qt-notices"
change "$work/tree/scripts/lib/qt-notices" "\$a touch more" other "a changed scripts/lib/qt-notices"
change "$work/tree/cmake/mingw-w64-x86_64.cmake" '1i # A comment.' same "a comment in the toolchain file"
change "$work/tree/cmake/mingw-w64-x86_64.cmake" "\$a set(CMAKE_CXX_FLAGS_INIT -O1)" other "a changed toolchain file"
stand_in ninja ""
if PATH=$work/other:$PATH key >/dev/null; then fail "a ninja that says no version gave a key"; fi
grep -q '^windows-qt: ninja does not say its version$' "$work/key.err" || fail "a silent ninja said: $(cat "$work/key.err")"
[ "$(wc -l <"$BUILDS")" = 1 ] || fail "--key built Qt"
echo PASS
