#!/usr/bin/env bash
# The Windows zip carries the notices of every program and DLL in it, as text any Windows viewer
# reads: each file named with the parts of others it holds (resources among them), each licence
# text they point to there, and Qt's source named as the build used it. The step that writes them
# refuses a DLL it knows nothing of and a licence without its text.
# Usage: notices_test.sh PACKAGE_DIR VERSION QT_PREFIX RUNTIME_DIRS SOURCE_DIR
# (RUNTIME_DIRS: where the shipped DLLs come from, separated by colons)
set -euo pipefail
export LC_ALL=C

packages=$1
version=$2
qt_prefix=$3
runtime_dirs=$4
source_dir=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "the zip holds the notices and a text for every licence they name"
unzip_to "$packages/pipster-$version-windows-x64.zip" "$work"
folder=$work/pipster-$version-windows-x64
[ -s "$folder/THIRD-PARTY-NOTICES.txt" ] || fail "no THIRD-PARTY-NOTICES.txt beside pipster.exe"
[ -d "$folder/licenses" ] || fail "no licenses folder beside pipster.exe"
# Every text shipped reads right in any Windows viewer: a UTF-8 byte-order mark, and CR LF ending
# every line.
for text in "$folder/THIRD-PARTY-NOTICES.txt" "$folder"/licenses/*; do
    [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$(basename "$text") has no byte-order mark"
    if grep -q $'[^\r]$' "$text" || grep -q $'^$' "$text"; then fail "$(basename "$text") has a line not ended CR LF"; fi
    iconv -f UTF-8 -t UTF-8 "$text" >/dev/null || fail "$(basename "$text") is not UTF-8"
done
# What they say, read as text.
notices=$work/notices.txt
tail -c +4 "$folder/THIRD-PARTY-NOTICES.txt" | tr -d '\r' >"$notices"
binaries=$(cd "$folder" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||' | sort)
grep -q '^Qt6Core\.dll$' <<<"$binaries" || fail "the zip holds no Qt6Core.dll: $binaries"
for binary in $binaries; do
    awk -v entry="$binary: " 'index($0, entry) == 1 { found = 1 } END { exit !found }' "$notices" ||
        fail "THIRD-PARTY-NOTICES.txt has no entry for $binary"
done
named=$(grep -o 'licenses/[^ ,)]*[^ ,).]' "$notices" | sort -u)
[ -n "$named" ] || fail "the notices name no licence text"
for text in $named; do [ -s "$folder/$text" ] || fail "the notices name $text, which is missing or empty"; done
shipped=$(cd "$folder" && find licenses -type f | sort)
[ "$shipped" = "$named" ] || fail "licence texts that the notices do not name: $(comm -23 <(echo "$shipped") <(echo "$named"))"
for text in LGPL-3.0-only GPL-3.0-only; do
    grep -q "licenses/$text.txt" "$notices" || fail "Qt's licence $text is not named"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/licenses/LGPL-3.0-only.txt" || fail "LGPL-3.0-only.txt is not the LGPL"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$folder/licenses/"gcc-*-copyright.txt ||
    fail "the GCC runtime ships without the text of its exception"
head -n 4 "$notices" | grep -q 'all rights are reserved' || fail "the notices do not say what pipster is"
# pipster.exe holds Qt's entry point, under its own licence.
sed -n '/^pipster\.exe: /,/^$/p' "$notices" | grep -q 'libQt6EntryPoint\.a' ||
    fail "the notices do not say that pipster.exe links Qt's entry point"
head -n 8 "$notices" | grep -q 'replace them with your own build of' ||
    fail "the notices do not say the Qt DLLs may be replaced"

echo "Qt's source is named as the build used it"
qt_version=$(dpkg-query -W -f='${source:Version}' libqt6core6)
dsc=$qt_prefix/notices/qt6-base_$qt_version.dsc
[ -f "$dsc" ] || fail "the Qt used keeps no $dsc"
grep -qF "Debian's qt6-base $qt_version" "$notices" || fail "the notices name another qt6-base than $qt_version"
grep -qF "SHA-256 $(sha256sum <"$dsc" | cut -d' ' -f1)" "$notices" || fail "the notices give another .dsc's SHA-256"
grep -qF -- "-xplatform win32-g++" "$notices" || fail "the notices do not give Qt's configure options"
# Parts the build compiled in are named, and those it leaves out (Qt for Windows is built without
# JPEG, FreeType and Markdown) are not.
for part in zlib pcre2 harfbuzz-ng libpng doubleconversion; do
    grep -q "^$part: " "$notices" || fail "the notices do not name $part, which Qt built in"
done
for part in libjpeg freetype md4c; do
    if grep -q "^$part: " "$notices"; then fail "the notices name $part, which nothing shipped holds"; fi
done
# What a resource brings in counts: Qt6Gui.dll holds the sRGB profile, with its copyright and text.
sed -n '/^icc-sRGB-color-profile: /,/^$/p' "$notices" >"$work/icc.txt"
grep -q 'Copyright International Color Consortium' "$work/icc.txt" ||
    fail "the notices do not give the sRGB profile's copyright: $(cat "$work/icc.txt")"
icc_text=$(grep -o 'licenses/icc-sRGB-color-profile[^ ,)]*[^ ,).]' "$work/icc.txt") ||
    fail "the notices name no licence text of the sRGB profile"
grep -q 'International Color Consortium' "$folder/$icc_text" || fail "$icc_text is not the ICC's licence"
# parts_of DLL: the parts of others its entry says it holds
parts_of() { sed -n "/^$1: /,/^\$/{s/^  Parts of others in it (see below): //p}" "$notices" | tr -d ' ' | tr ',' '\n'; }
grep -qx icc-sRGB-color-profile <(parts_of 'Qt6Gui\.dll') || fail "Qt6Gui.dll's entry does not list the sRGB profile"
# Each DLL lists what it holds, not what it saw: Qt6Gui.dll includes the headers of zlib, PCRE2 and
# QHash (SipHash), whose code is in Qt6Core.dll.
for part in zlib pcre2 siphash; do
    grep -qx "$part" <(parts_of 'Qt6Core\.dll') || fail "Qt6Core.dll's entry does not list $part, which it holds"
    if grep -qx "$part" <(parts_of 'Qt6Gui\.dll'); then fail "Qt6Gui.dll's entry lists $part, whose headers only it saw"; fi
done

echo "a DLL without a notice, and a licence without its text, stop the install"
generate() { # INSTALL_DIR NOTICES_DIR
    cmake -Dnotices_dir="$2" -Dinstall_dir="$1" -Dprogram="pipster $version" \
        -Dprogram_static=lib/libQt6EntryPoint.a -Druntime_dirs="${runtime_dirs//:/;}" \
        -P "$source_dir/cmake/third_party_notices.cmake" >"$work/generate.log" 2>&1
}
cp -r "$folder" "$work/again"
generate "$work/again" "$qt_prefix/notices" || { cat "$work/generate.log" >&2; fail "the notices step failed on the zip's own files"; }
cmp "$folder/THIRD-PARTY-NOTICES.txt" "$work/again/THIRD-PARTY-NOTICES.txt" ||
    fail "the notices step wrote other notices a second time"
cp "$folder/Qt6Core.dll" "$work/again/extra.dll"
if generate "$work/again" "$qt_prefix/notices"; then fail "a DLL without a notice was accepted"; fi
grep -q 'extra\.dll' "$work/generate.log" || fail "the step refused extra.dll without naming it: $(cat "$work/generate.log")"
rm "$work/again/extra.dll"
cp -r "$qt_prefix/notices" "$work/notices"
rm "$work/notices/attribution/src/3rdparty/zlib/LICENSE"
if generate "$work/again" "$work/notices"; then fail "zlib was shipped without its licence text"; fi
grep -q 'zlib/LICENSE' "$work/generate.log" || fail "the step refused without naming the text: $(cat "$work/generate.log")"
echo PASS
