#!/usr/bin/env bash
# Signs a Windows program in place (Authenticode, SHA-256) with osslsigncode, in one of two ways,
# which scripts/package chooses and the build hands on as the first argument:
# - key: with the PKCS#12 file PIPSTER_SIGN_PKCS12, or the PEM files PIPSTER_SIGN_CERT and
#   PIPSTER_SIGN_KEY; a password, if the key has one, is read from the file
#   PIPSTER_SIGN_PASSWORD_FILE, never taken on a command line. Time-stamped only when
#   PIPSTER_SIGN_TIMESTAMP_URL names a server; otherwise the signing time is SOURCE_DATE_EPOCH's,
#   where that is set. Each signature is verified as soon as it is made.
# - signatures: no key is used. The signature that PIPSTER_SIGNATURES (a release's SIGNATURES
#   file) holds for exactly these bytes is attached, which gives the release's bytes, and must
#   verify against the certificates that file carries.
# Each signature made or attached is added to the file RECORD, if given, under the SHA-256 of the
# file it signs, after the certificates that check them.
# Usage: sign-windows.sh key|signatures FILE [RECORD]
#        sign-windows.sh --check   (the certificate and key only, before a build starts)
# Anything wrong is said in one line on stderr, with status 1.
set -euo pipefail

fail() { echo "Signing: $*" >&2; exit 1; }
first_line() { grep -m 1 . "$1" || echo "(no message)"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The uninstaller comes under a temporary name.
name_of() {
    local name
    name=$(basename "$1")
    [[ $name == pipster*.exe ]] || name=Uninstall.exe
    echo "$name"
}
# The certificates of a PEM file, without what else it holds (openssl's bag attributes).
certificates_in() { awk '/^-----BEGIN CERTIFICATE-----$/ { on = 1 } on { print } /^-----END CERTIFICATE-----$/ { on = 0 }' "$1"; }
# record FILE UNSIGNED_SUM: its signature, in PEM, headed by what it signs; the first one recorded
# comes after the certificates ($work/certs.pem), which anyone checks the signatures with.
record() {
    [ -n "$record" ] || return 0
    # (The installer and the zip each stage, and so sign, their own copy of pipster.exe.)
    grep -qs "^$2 " "$record" && return 0
    osslsigncode extract-signature -pem -in "$1" -out "$work/recorded.pem" >"$work/out" 2>&1 ||
        fail "cannot read back the signature of $1: $(first_line "$work/out")"
    if [ ! -s "$record" ]; then
        { echo "certificates"; certificates_in "$work/certs.pem"; } >"$record"
    fi
    { echo "$2  $(name_of "$1")"; cat "$work/recorded.pem"; } >>"$record"
}
# What a signature is checked against: the certificates in $work/certs.pem and the system's
# authorities.
authorities() {
    cat "$work/certs.pem" >"$work/authorities.pem"
    [ -f /etc/ssl/certs/ca-certificates.crt ] && cat /etc/ssl/certs/ca-certificates.crt >>"$work/authorities.pem"
    return 0
}
# The line of osslsigncode's output (in FILE) that says what went wrong.
reason() { grep -m 1 -iE 'error|fail|expired|not|mismatch' "$1" || first_line "$1"; }
# verify FILE: its signature against the authorities, or a line saying why not.
verify() {
    osslsigncode verify -CAfile "$work/authorities.pem" -in "$1" >"$work/verify" 2>&1 && return 0
    reason "$work/verify"
    return 1
}

mode=${1:-} record=
case $mode in
key | signatures) [ $# -ge 2 ] || fail "usage: sign-windows.sh key|signatures FILE [RECORD]"; file=$2 record=${3:-} ;;
--check) ;;
*) fail "usage: sign-windows.sh key|signatures FILE [RECORD], or sign-windows.sh --check" ;;
esac
if [ "$mode" = signatures ]; then
    [ -f "${PIPSTER_SIGNATURES:-}" ] || fail "PIPSTER_SIGNATURES names no release's SIGNATURES file"
    sum=$(sha256sum "$file" | cut -d' ' -f1)
    awk -v sum="$sum" '$1 == sum { found = 1; next } found { print } /^-----END/ { if (found) exit }' \
        "$PIPSTER_SIGNATURES" >"$work/signature.pem"
    [ -s "$work/signature.pem" ] ||
        fail "$PIPSTER_SIGNATURES holds no signature for $(name_of "$file") with SHA-256 $sum: this build's file is not the one that was signed"
    # The certificates the release was signed with come at the head of its SIGNATURES.
    awk '/^[0-9a-f]+  / { exit } { print }' "$PIPSTER_SIGNATURES" >"$work/head.pem"
    certificates_in "$work/head.pem" >"$work/certs.pem"
    [ -s "$work/certs.pem" ] || fail "$PIPSTER_SIGNATURES carries no certificate to check its signatures with"
    authorities
    # Attached, it must be a signature of exactly this file, by the release's certificate.
    why=
    osslsigncode attach-signature -CAfile "$work/authorities.pem" -sigin "$work/signature.pem" -in "$file" \
        -out "$file.signed" >"$work/out" 2>&1 || why=$(reason "$work/out")
    if [ -n "$why" ] || ! why=$(verify "$file.signed"); then
        rm -f "$file.signed"
        fail "the signature for $(name_of "$file") in $PIPSTER_SIGNATURES does not verify: $why"
    fi
    mv "$file.signed" "$file"
    record "$file" "$sum"
    exit 0
fi
# Nothing here may ask for a pass phrase on a terminal: a build has none to answer.
quiet() { setsid --wait "$@" </dev/null; }

password=(-passin pass:)
[ -n "${PIPSTER_SIGN_PASSWORD_FILE:-}" ] && password=(-passin "file:$PIPSTER_SIGN_PASSWORD_FILE")
if [ -n "${PIPSTER_SIGN_PKCS12:-}" ]; then
    key=(-pkcs12 "$PIPSTER_SIGN_PKCS12")
    quiet openssl pkcs12 -in "$PIPSTER_SIGN_PKCS12" -nokeys "${password[@]}" -out "$work/certs.pem" 2>"$work/err" ||
        fail "cannot read $PIPSTER_SIGN_PKCS12 (a wrong or missing PIPSTER_SIGN_PASSWORD_FILE?): $(first_line "$work/err")"
    quiet openssl pkcs12 -in "$PIPSTER_SIGN_PKCS12" -nocerts -nodes "${password[@]}" 2>"$work/err" |
        openssl pkey -pubout >"$work/key.pub" 2>>"$work/err" || fail "no key in $PIPSTER_SIGN_PKCS12: $(first_line "$work/err")"
elif [ -n "${PIPSTER_SIGN_CERT:-}" ] && [ -n "${PIPSTER_SIGN_KEY:-}" ]; then
    key=(-certs "$PIPSTER_SIGN_CERT" -key "$PIPSTER_SIGN_KEY")
    cp "$PIPSTER_SIGN_CERT" "$work/certs.pem"
    if grep -q ENCRYPTED "$PIPSTER_SIGN_KEY" && [ -z "${PIPSTER_SIGN_PASSWORD_FILE:-}" ]; then
        fail "$PIPSTER_SIGN_KEY is encrypted: name the file that holds its password in PIPSTER_SIGN_PASSWORD_FILE"
    fi
    quiet openssl pkey -in "$PIPSTER_SIGN_KEY" "${password[@]}" -pubout >"$work/key.pub" 2>"$work/err" ||
        fail "cannot read the key $PIPSTER_SIGN_KEY: $(first_line "$work/err")"
elif [ -n "${PIPSTER_SIGN_CERT:-}${PIPSTER_SIGN_KEY:-}" ]; then
    fail "PIPSTER_SIGN_CERT and PIPSTER_SIGN_KEY go together; only one of them is set"
else
    fail "set PIPSTER_SIGN_PKCS12, or PIPSTER_SIGN_CERT and PIPSTER_SIGN_KEY"
fi
[ -n "${PIPSTER_SIGN_PASSWORD_FILE:-}" ] && key+=(-readpass "$PIPSTER_SIGN_PASSWORD_FILE")

# The certificate (the first one given) against the key, the clock and what it may sign.
certificate() { openssl x509 -in "$work/certs.pem" -noout "$@"; }
certificate -pubkey >"$work/cert.pub" 2>"$work/err" || fail "no certificate: $(first_line "$work/err")"
cmp -s "$work/cert.pub" "$work/key.pub" || fail "the key is not the certificate's"
now=$(date +%s)
[ "$(date -d "$(certificate -startdate | cut -d= -f2)" +%s)" -le "$now" ] ||
    fail "the certificate is not valid before $(certificate -startdate | cut -d= -f2)"
certificate -checkend 0 >/dev/null || fail "the certificate expired on $(certificate -enddate | cut -d= -f2)"
usage=$(certificate -ext extendedKeyUsage 2>/dev/null | tail -n +2)
if [ -n "$usage" ] && [[ $usage != *"Code Signing"* ]]; then
    fail "the certificate is not for signing code (its extended key usage: $(tr -s ' \n' ' ' <<<"$usage"))"
fi
[ "$mode" = --check ] && exit 0

sum=$(sha256sum "$file" | cut -d' ' -f1)
stamp=()
if [ -n "${PIPSTER_SIGN_TIMESTAMP_URL:-}" ]; then
    stamp=(-ts "$PIPSTER_SIGN_TIMESTAMP_URL")
elif [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    stamp=(-time "$SOURCE_DATE_EPOCH")
fi
quiet osslsigncode sign "${key[@]}" -h sha256 -n pipster "${stamp[@]}" -in "$file" -out "$file.signed" \
    >"$work/out" 2>&1 || { rm -f "$file.signed"; fail "osslsigncode could not sign $file: $(first_line "$work/out")"; }
authorities
if ! why=$(verify "$file.signed"); then
    rm -f "$file.signed"
    fail "the signature of $file does not verify: $why"
fi
mv "$file.signed" "$file"
record "$file" "$sum"
