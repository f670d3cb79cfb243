#!/usr/bin/env bash
# What anyone can check of a release: the Debian source package and the package built from it,
# the Windows installer and the zip come out byte for byte the same when built twice from this
# tree (the second time from its source tarball, made with git archive, in a folder at another
# path, later by 400 days, under umask 002, another time zone, a French locale and, run as root,
# as the user nobody); the Windows programs of the French build start under wine; BUILDINFO names
# what a rebuild takes; and, with a certificate, pipster.exe, the uninstaller and the installer
# are signed, pipster.exe with its signature taken off is the unsigned build's, the signed
# release is rebuilt without the key, and a signature that does not verify stops the build before
# anything is packed.
# Usage: reproducible_test.sh SOURCE_DIR VERSION QT_DIR RENDER_RUN_EXE DLL_DIRS QT_PLUGIN_DIR
# (the last three as for windows_test.sh)
set -euo pipefail

source_dir=$1
version=$2
qt=$3
window_test_arguments=("${@:4}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/helpers.sh
source "$here/../support/helpers.sh"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
# Run as root, the second build is nobody's, who must reach its folder: where the build folder
# lies in a home that only its owner may enter (/root), the scratch folder is in /tmp.
if [ ${#as_user[@]} -gt 0 ] && ! "${as_user[@]}" test -x "${TMPDIR:-/tmp}"; then
    work=$(mktemp -d -p /tmp)
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
deb_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
artifacts=("pipster_${deb_version}_$(dpkg --print-architecture).deb" "pipster-$version-windows-x64.exe"
           "pipster-$version-windows-x64.zip" "pipster_$version.orig.tar.xz" "pipster_$deb_version.dsc"
           "pipster_$deb_version.debian.tar.xz" "pipster-$version-web.zip")

# copy FOLDER: this tree without its builds, as a fresh checkout has it (the files' times now).
copy() {
    mkdir -p "$1"
    (cd "$source_dir" && tar --exclude=./build -cf - .) | tar -xmf - -C "$1"
}
# build FOLDER QT [COMMAND...]: both packages, as a release is made, run through the command (an
# env with variables, setpriv, faketime, ...) that ends in env.
build() {
    local tree=$1 qt_dir=$2
    shift 2
    if ! "${@:-env}" "$tree/scripts/package" >"$tree.log" 2>&1 ||
        ! "${@:-env}" PIPSTER_WINDOWS_QT="$qt_dir" "$tree/scripts/package" windows >>"$tree.log" 2>&1 ||
        ! "${@:-env}" "$tree/scripts/package" web >>"$tree.log" 2>&1; then
        tail -n 40 "$tree.log" >&2
        fail "building in $tree failed"
    fi
}

echo "builds once"
started=$SECONDS
copy "$work/a"
build "$work/a" "$qt"
echo "  in $((SECONDS - started)) s"

echo "builds again elsewhere, later, under another umask, time zone and locale$([ "$(id -u)" = 0 ] && echo ", as nobody")"
second=$work/b-at-a-longer-path/pipster
# From a source tarball (git archive), as a release's source arrives without git, when the tree is
# the last commit's; a tree with uncommitted changes is copied instead.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
    echo "  from git archive HEAD"
    mkdir -p "$second"
    git -C "$source_dir" archive --format=tar.gz -o "$work/source.tar.gz" HEAD
    tar -xzf "$work/source.tar.gz" -C "$second"
    [ ! -e "$second/.git" ] || fail "the source tarball holds .git"
else
    echo "  from a copy: $source_dir is no git checkout, or has uncommitted changes"
    copy "$second"
fi
# French, made from glibc's locale sources into a folder of the test's own.
mkdir "$work/locale"
# (localedef exits with 1 when it made the locale with warnings; without Debian's package locales
# it makes an empty folder.)
localedef -i fr_FR -f UTF-8 "$work/locale/fr_FR.UTF-8" >"$work/localedef.log" 2>&1 ||
    [ -f "$work/locale/fr_FR.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] ||
    fail "could not make a French locale: $(head -n 3 "$work/localedef.log")"
variations=(LOCPATH="$work/locale" LC_ALL=fr_FR.UTF-8 TZ=Pacific/Auckland HOME="$work/home-b" TMPDIR="$work/tmp-b")
mkdir "$work/home-b" "$work/tmp-b"
# Qt for Windows where that user can read it (the user's own cache may not be).
cp -r "$qt" "$work/qt"
[ ${#as_user[@]} = 0 ] || chown -R nobody:nogroup "$work/b-at-a-longer-path" "$work/home-b" "$work/tmp-b"
(umask 002 && build "$second" "$work/qt" env "${variations[@]}" "${as_user[@]}" faketime '+400 days' env)
# In that locale the tools speak French: a step that read their reports in English would show.
report=$(env "${variations[@]}" x86_64-w64-mingw32-objdump -p "$second/build/windows-app/pipster.exe")
grep -q 'Nom DLL' <<<"$report" || fail "objdump does not speak French in the second build's locale"

echo "compares the bytes"
for artifact in "${artifacts[@]}"; do
    first_file=$work/a/build/package/$artifact
    second_file=$second/build/package/$artifact
    [ -f "$first_file" ] || fail "the first build made no $artifact"
    [ -f "$second_file" ] || fail "the second build made no $artifact"
    if ! cmp -s "$first_file" "$second_file"; then
        diffoscope --text - --exclude-directory-metadata=no "$first_file" "$second_file" 2>&1 |
            head -n 120 >&2 || true
        fail "$artifact differs between the two builds"
    fi
done
(cd "$work/a/build/package" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
# The zip's entries carry the last commit's time (in MS-DOS form, to the even second), as the
# docs/releasing.md says: the first local header's time and date, at bytes 10 and 12.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    zip=$work/a/build/package/${artifacts[2]}
    read -r dos_time dos_date < <(od -An -tu2 -j 10 -N 4 "$zip")
    entry=$(printf '%04d-%02d-%02d %02d:%02d:%02d' $((1980 + (dos_date >> 9))) $(((dos_date >> 5) & 15)) \
        $((dos_date & 31)) $((dos_time >> 11)) $(((dos_time >> 5) & 63)) $(((dos_time & 31) * 2)))
    commit=$(git -C "$source_dir" log -1 --format=%ct)
    expected=$(date -u -d "@$((commit - commit % 2))" '+%Y-%m-%d %H:%M:%S')
    [ "$entry" = "$expected" ] || fail "the zip's files are dated $entry, not the last commit's $expected"
fi
for artifact in "${artifacts[@]}"; do
    grep -q "  $artifact\$" "$work/a/build/package/SHA256SUMS" || fail "SHA256SUMS lacks $artifact"
done
cmp -s "$work/a/build/package/SHA256SUMS" "$second/build/package/SHA256SUMS" ||
    fail "the two builds' SHA256SUMS differ"
sed 's/^/  /' "$work/a/build/package/SHA256SUMS"

echo "BUILDINFO names what a rebuild takes, and says the same of the tarball's build"
buildinfo=$work/a/build/package/BUILDINFO
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    grep -qx "Commit: $(git -C "$source_dir" rev-parse HEAD)" "$buildinfo" || fail "BUILDINFO names another commit: $(cat "$buildinfo")"
fi
for package in g++ qt6-base-dev debhelper g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev ninja-build nsis; do
    grep -qx "  $package $(dpkg-query -W -f='${Version}' "$package")" "$buildinfo" ||
        fail "BUILDINFO does not give $package's version: $(cat "$buildinfo")"
done
qt_field() { sed -n "s/^$1: //p" "$qt/notices/source.txt"; }
grep -qxF "Qt for Windows: qt6-base $(qt_field version) ($(qt_field dsc), SHA-256 $(qt_field dsc-sha256))" "$buildinfo" ||
    fail "BUILDINFO does not name Qt for Windows' source: $(cat "$buildinfo")"
if [[ $(basename "$qt") =~ ^qt-.*-windows-([0-9a-f]{12})$ ]]; then
    grep -qx "Qt for Windows built by scripts/windows-qt, key ${BASH_REMATCH[1]}" "$buildinfo" ||
        fail "BUILDINFO does not give Qt for Windows' key ${BASH_REMATCH[1]}: $(cat "$buildinfo")"
fi
# (The second build took a copy of Qt under another name.)
diff <(grep -v '^Qt for Windows .* by ' "$buildinfo") <(grep -v '^Qt for Windows .* by ' "$second/build/package/BUILDINFO") >&2 ||
    fail "the two builds' BUILDINFO differ"

echo "the French build's program starts under wine"
"$here/../windows/windows_test.sh" zip "$second/build/package" "$version" "${window_test_arguments[@]}" >/dev/null ||
    fail "the zip built in French does not pass the window test"

echo "signs with a certificate given as docs/releasing.md gives it: relative paths, from the tree's root"
signed=$work/signed
copy "$signed"
# A certificate with its key in PEM files, and the same in a PKCS#12 file with a password.
(cd "$signed" &&
    openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=pipster test signer" -nodes \
        -keyout key.pem -out cert.pem 2>/dev/null &&
    printf 'pipster-test-%s\n' "$RANDOM$RANDOM" >password.txt &&
    openssl pkcs12 -export -inkey key.pem -in cert.pem -passout file:password.txt -out signer.p12) ||
    fail "could not make a test certificate"
# An osslsigncode first on the PATH that refuses a command line holding the password, which every
# user could read in ps.
mkdir "$work/bin"
cat >"$work/bin/osslsigncode" <<STANDIN
#!/bin/sh
case "\$*" in *"\$(cat '$signed/password.txt')"*) echo "the password is on osslsigncode's command line" >&2; exit 1 ;; esac
exec /usr/bin/osslsigncode "\$@"
STANDIN
chmod +x "$work/bin/osslsigncode"
# sign_as_documented ENV...: docs/releasing.md's command line, word for word, run in the tree
sign_as_documented() {
    (cd "$signed" && env PATH="$work/bin:$PATH" "$@" PIPSTER_WINDOWS_QT="$qt" scripts/package windows) >"$signed.log" 2>&1 ||
        { tail -n 40 "$signed.log" >&2; fail "the signed build with $* failed"; }
    osslsigncode verify -CAfile "$signed/cert.pem" -in "$signed/build/package/${artifacts[1]}" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "the installer built with $* is not signed with the certificate"; }
    if grep -q "$(cat "$signed/password.txt")" "$signed.log"; then fail "the build's output shows the key's password"; fi
}
sign_as_documented PIPSTER_SIGN_CERT=cert.pem PIPSTER_SIGN_KEY=key.pem
sign_as_documented PIPSTER_SIGN_PKCS12=signer.p12 PIPSTER_SIGN_PASSWORD_FILE=password.txt
osslsigncode verify -CAfile "$signed/cert.pem" -in "$signed/build/package/${artifacts[1]}" >"$work/verify.log" 2>&1
grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" ||
    fail "the installer's signature does not use SHA-256: $(grep -i 'digest' "$work/verify.log")"
# The signed release, as it is published.
release=$work/release
mkdir "$release"
cp "$signed/build/package/"{SIGNATURES,SHA256SUMS} "$signed/build/package/${artifacts[1]}" \
    "$signed/build/package/${artifacts[2]}" "$release/"

unzip_to "$signed/build/package/${artifacts[2]}" "$work/signed-zip"
unzip_to "$work/a/build/package/${artifacts[2]}" "$work/unsigned-zip"
program=pipster-$version-windows-x64/pipster.exe
# The uninstaller is written by the installer: install it in a wine prefix of the test's own.
wine_environment "$work/wine"
(unset DISPLAY WAYLAND_DISPLAY && wine "$signed/build/package/${artifacts[1]}" /S && wineserver -w) \
    >"$work/wine.log" 2>&1 || { cat "$work/wine.log" >&2; fail "the signed installer did not install"; }
uninstaller="$WINEPREFIX/drive_c/Program Files/pipster/Uninstall.exe"
wineserver -k 2>/dev/null || true
for file in "$work/signed-zip/$program" "$uninstaller" "$signed/build/package/${artifacts[1]}"; do
    osslsigncode verify -CAfile "$signed/cert.pem" -in "$file" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "$(basename "$file") is not signed with the certificate"; }
done
osslsigncode remove-signature -in "$work/signed-zip/$program" -out "$work/unsigned.exe" >/dev/null
cmp -s "$work/unsigned.exe" "$work/unsigned-zip/$program" ||
    fail "pipster.exe without its signature is not the unsigned build's"

echo "rebuilds the signed release without its key, from its SIGNATURES"
[ "$(grep -c '^-----BEGIN PKCS7-----$' "$release/SIGNATURES")" = 3 ] ||
    fail "SIGNATURES does not hold three signatures: $(grep -v '^[A-Za-z0-9+/=-]*$' "$release/SIGNATURES")"
for name in pipster.exe Uninstall.exe "${artifacts[1]}"; do
    grep -Eq "^[0-9a-f]{64}  $name\$" "$release/SIGNATURES" || fail "SIGNATURES names no signature of $name"
done
# The unsigned tree, which holds no key: the signatures attached where the build would sign, as
# docs/releasing.md gives it.
rebuild() { (cd "$work/a" && env "$@" PIPSTER_WINDOWS_QT="$qt" scripts/package windows) >"$work/rebuild.log" 2>&1; }
rebuild PIPSTER_SIGNATURES=../release/SIGNATURES || { tail -n 40 "$work/rebuild.log" >&2; fail "the rebuild with SIGNATURES failed"; }
(cd "$work/a/build/package" && sha256sum -c --quiet ../../../release/SHA256SUMS) >"$work/sums.log" 2>&1 ||
    fail "the rebuild does not give the signed release's sums: $(cat "$work/sums.log")"
cmp -s "$work/a/build/package/SIGNATURES" "$release/SIGNATURES" || fail "the rebuild's SIGNATURES differ from the release's"
# A rebuild that differs from what was signed (here: a signature missing) fails, naming the file.
sed '/  pipster-.*\.exe$/,$d' "$release/SIGNATURES" >"$work/partial-signatures"
if rebuild PIPSTER_SIGNATURES="$work/partial-signatures"; then fail "a rebuild with a signature missing succeeded"; fi
grep -q "^Signing: .*holds no signature for ${artifacts[1]} with SHA-256" "$work/rebuild.log" ||
    { tail -n 20 "$work/rebuild.log" >&2; fail "a missing signature was not named"; }
for file in "${artifacts[1]}" "${artifacts[2]}" SHA256SUMS SIGNATURES; do
    [ ! -e "$work/a/build/package/$file" ] || fail "the failed rebuild left $file behind"
done
# A signature that does not verify stops the build where it is attached: one byte changed in
# pipster.exe's, and nothing is packed around the program (makensis never runs).
# (The signature's value closes its PEM block: the line before the last is in it.)
end=$(awk '/  pipster\.exe$/ { found = 1 } found && /^-----END PKCS7-----$/ { print NR; exit }' "$release/SIGNATURES")
awk -v at=$((end - 2)) 'NR == at { $0 = (substr($0, 1, 1) == "A" ? "B" : "A") substr($0, 2) } { print }' \
    "$release/SIGNATURES" >"$work/changed-signatures"
cmp -s "$work/changed-signatures" "$release/SIGNATURES" && fail "the test changed nothing in pipster.exe's signature"
if rebuild PIPSTER_SIGNATURES="$work/changed-signatures"; then fail "a rebuild with a changed signature succeeded"; fi
grep -q "^Signing: the signature for pipster.exe in .* does not verify" "$work/rebuild.log" ||
    { tail -n 20 "$work/rebuild.log" >&2; fail "a changed signature of pipster.exe was not named"; }
packed=$(find "$work/a/build/package" -name 'pipster-*-windows-x64.*' -o -name NSISOutput.log)
[ -z "$packed" ] || fail "CPack packed around a pipster.exe whose signature failed: $packed"
echo PASS
