#!/usr/bin/env bash
# scripts/package windows refuses a certificate that cannot sign at once, saying why in one line,
# and a PIPSTER_SIGNATURES that is the SIGNATURES it would write (named through a link): in both
# cases before it builds anything, and without changing the release lying in its output folder.
# Usage: signing_refusals_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C

source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as it is, with a signed release in its output folder (stood in for: only its files'
# names, sizes, times and bytes are looked at).
# shellcheck source=tests/support/helpers.sh
source "$(dirname "$0")/../support/helpers.sh"
tree=$work/pipster
copy_tree "$source_dir" "$tree"
release=$tree/build/package
mkdir -p "$release"
for file in pipster_0.1.0-1_amd64.deb pipster-0.1.0-windows-x64.exe pipster-0.1.0-windows-x64.zip SHA256SUMS \
    BUILDINFO SIGNATURES; do
    echo "the release's $file" >"$release/$file"
done
release_state() { (cd "$release" && find . -printf '%p %s %T@\n' | sort && sha256sum ./*); }
before=$(release_state)

(cd "$tree" &&
    openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=pipster test signer" -nodes \
        -keyout key.pem -out cert.pem 2>/dev/null &&
    printf 'pipster-test-%s\n' "$RANDOM$RANDOM" >password.txt &&
    faketime '-60 days' openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=expired signer" \
        -nodes -keyout expired-key.pem -out expired.pem 2>/dev/null &&
    openssl genpkey -algorithm RSA -out other-key.pem 2>/dev/null &&
    openssl pkey -in key.pem -aes256 -passout file:password.txt -out encrypted-key.pem) ||
    fail "could not make the test's certificates"

# refused PATTERN SETTINGS...: scripts/package windows, run in the tree with the settings, exits 1
# saying one line that matches, and leaves the release as it was. (The tree has no git, so the
# date is named. No Qt for Windows is there: a build that got past its checks would fail, after
# changing the release.)
refused() {
    local pattern=$1 status=0
    shift
    (cd "$tree" && env SOURCE_DATE_EPOCH=1700000000 "$@" PIPSTER_WINDOWS_QT="$work/no-qt" timeout 120 \
        scripts/package windows) >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$*: exit code $status: $(cat "$work/err")"
    grep -q "$pattern" "$work/err" || fail "$* said: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$* said more than one line: $(cat "$work/err")"
    [ "$(release_state)" = "$before" ] || fail "$* was refused, but changed the release in its folder"
}

echo "a certificate that cannot sign stops the build at once, saying why in one line"
refused '^Signing: .*expired' PIPSTER_SIGN_CERT=expired.pem PIPSTER_SIGN_KEY=expired-key.pem
refused "^Signing: .*is not the certificate's" PIPSTER_SIGN_CERT=cert.pem PIPSTER_SIGN_KEY=other-key.pem
refused '^Signing: .*go together' PIPSTER_SIGN_KEY=key.pem
refused '^Signing: .*encrypted' PIPSTER_SIGN_CERT=cert.pem PIPSTER_SIGN_KEY=encrypted-key.pem
echo "another release's signatures" >"$work/SIGNATURES"
refused '^Signing: PIPSTER_SIGNATURES attaches a release' PIPSTER_SIGN_CERT=cert.pem PIPSTER_SIGN_KEY=key.pem \
    PIPSTER_SIGNATURES="$work/SIGNATURES"

echo "the release's own SIGNATURES, named through a link, is refused as the one to attach"
ln -s "$tree" "$work/linked"
tree=$work/linked refused '^PIPSTER_SIGNATURES names the SIGNATURES this build writes' \
    PIPSTER_SIGNATURES=build/package/SIGNATURES
echo PASS
