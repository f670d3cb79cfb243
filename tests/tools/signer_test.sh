#!/usr/bin/env bash
# The Windows signer on three small programs named as a release's are (pipster.exe, the
# uninstaller, the installer): what it signs it records after the certificate, and attaching a
# release's SIGNATURES gives the signed bytes again; a signature with one byte changed, one of
# another certificate, or a SIGNATURES without its certificate is refused, naming the file, which
# stays as it was. A certificate for signing code signs; one for a TLS server, or one from an
# authority the signer cannot check it against, is refused and leaves the file unsigned.
# Usage: signer_test.sh SOURCE_DIR
set -euo pipefail
export LC_ALL=C

sign=$1/scripts/lib/sign-windows.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'int main(void) { return 0; }\n' >main.c
x86_64-w64-mingw32-gcc -s -o program.exe main.c || fail "could not build a Windows program to sign"
for name in cert other; do
    openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=pipster test $name" -nodes \
        -keyout "$name-key.pem" -out "$name.pem" 2>/dev/null || fail "could not make the test's certificates"
done
# What NSIS hands the signer for the uninstaller is a temporary file of its own naming.
files=(pipster.exe un3F2A.tmp pipster-0.1.0-windows-x64.exe)
names=(pipster.exe Uninstall.exe pipster-0.1.0-windows-x64.exe)
# Each a program of its own bytes, as the three are.
mkdir unsigned signed
for i in 0 1 2; do
    { cat program.exe; printf 'file %s' "$i"; } >"unsigned/${files[$i]}"
done

echo "signs each file, verifiably, and records the certificate and each signature"
cp unsigned/* signed/
for file in "${files[@]}"; do
    PIPSTER_SIGN_CERT=cert.pem PIPSTER_SIGN_KEY=cert-key.pem SOURCE_DATE_EPOCH=1765000000 \
        "$sign" key "signed/$file" SIGNATURES || fail "could not sign $file"
    osslsigncode verify -CAfile cert.pem -in "signed/$file" >verify.log 2>&1 ||
        { cat verify.log >&2; fail "$file is not signed with the certificate"; }
done
[ "$(head -n 1 SIGNATURES)" = certificates ] || fail "SIGNATURES does not begin with the certificates"
awk '/BEGIN CERTIFICATE/, /END CERTIFICATE/' SIGNATURES | cmp -s - cert.pem ||
    fail "SIGNATURES does not carry the certificate as given"
for i in 0 1 2; do
    grep -qx "$(sha256sum <"unsigned/${files[$i]}" | cut -d' ' -f1)  ${names[$i]}" SIGNATURES ||
        fail "SIGNATURES names no signature of ${names[$i]} under its unsigned sum"
done

# attach SIGNATURES_FILE: attaches to fresh unsigned copies, in attached/; its output in attach.log
attach() {
    rm -rf attached && cp -r unsigned attached
    local file
    for file in "${files[@]}"; do
        PIPSTER_SIGNATURES=$1 "$sign" signatures "attached/$file" 2>attach.log || return 1
    done
}

echo "attaching the release's signatures gives the signed bytes"
attach SIGNATURES || fail "attaching failed: $(cat attach.log)"
for file in "${files[@]}"; do
    cmp -s "attached/$file" "signed/$file" || fail "$file with its signature attached is not the signed file"
done

# flipped N: SIGNATURES with one byte changed near the end of the N-th signature, where the
# signature's value lies.
flipped() {
    local begin end at
    begin=$(grep -n '^-----BEGIN PKCS7-----$' SIGNATURES | sed -n "$1{s/:.*//;p}")
    end=$(awk -v begin="$begin" 'NR > begin && /^-----END PKCS7-----$/ { print NR; exit }' SIGNATURES)
    sed -n "$((begin + 1)),$((end - 1))p" SIGNATURES | base64 -d >sig.der
    at=$(($(stat -c %s sig.der) - 20))
    # shellcheck disable=SC2059  # the format is the one byte, as an octal escape
    printf "$(printf '\\%03o' $(($(od -An -tu1 -j $at -N 1 sig.der) ^ 1)))" |
        dd of=sig.der bs=1 seek=$at conv=notrunc status=none
    head -n "$begin" SIGNATURES
    base64 -w 64 sig.der
    tail -n "+$end" SIGNATURES
}

echo "a signature with one byte changed is refused, naming its file, which stays unsigned"
for i in 0 1 2; do
    flipped $((i + 1)) >bad-signatures
    cmp -s bad-signatures SIGNATURES && fail "the test changed nothing in the signature of ${names[$i]}"
    if attach bad-signatures; then fail "a changed signature of ${names[$i]} was attached"; fi
    grep -q "^Signing: the signature for ${names[$i]} in .* does not verify" attach.log ||
        fail "a changed signature of ${names[$i]} said: $(cat attach.log)"
    [ "$(wc -l <attach.log)" = 1 ] || fail "a changed signature of ${names[$i]} said more than one line"
    cmp -s "attached/${files[$i]}" "unsigned/${files[$i]}" || fail "the refused ${names[$i]} was changed"
    [ ! -e "attached/${files[$i]}.signed" ] || fail "the refused ${names[$i]} left its signed copy"
done

echo "a certificate for signing code signs; one for a server, or from an unknown authority, does not"
# make_certificate NAME EXTENSION [CA]: NAME.pem and NAME-key.pem, with that extension, issued by
# the certificate CA (and its key), or by itself
make_certificate() {
    local issuer=()
    [ -n "${3:-}" ] && issuer=(-CA "$3.pem" -CAkey "$3-key.pem")
    openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -subj "/CN=pipster test $1" -nodes \
        -addext "$2" "${issuer[@]}" -keyout "$1-key.pem" -out "$1.pem" 2>/dev/null ||
        fail "could not make the certificate $1"
}
make_certificate code extendedKeyUsage=codeSigning
make_certificate server extendedKeyUsage=serverAuth
make_certificate authority basicConstraints=critical,CA:TRUE
make_certificate issued extendedKeyUsage=codeSigning authority
# sign_with NAME: a fresh unsigned copy of pipster.exe signed with NAME.pem, in by/; its output in
# by.log
sign_with() {
    rm -rf by && mkdir by && cp unsigned/pipster.exe by/
    PIPSTER_SIGN_CERT=$1.pem PIPSTER_SIGN_KEY=$1-key.pem "$sign" key by/pipster.exe by/SIGNATURES >by.log 2>&1
}
sign_with code || fail "a certificate for signing code was refused: $(cat by.log)"
osslsigncode verify -CAfile code.pem -in by/pipster.exe >verify.log 2>&1 || fail "signed with the code certificate, it does not verify"
if sign_with server; then fail "a certificate for a TLS server signed"; fi
grep -q "the certificate is not for signing code" by.log || fail "a server certificate said: $(cat by.log)"
cmp -s by/pipster.exe unsigned/pipster.exe || fail "the server certificate's refusal changed the file"
if sign_with issued; then fail "a certificate from an authority the signer does not know signed"; fi
grep -q "^Signing: the signature of .* does not verify" by.log || fail "an unknown authority said: $(cat by.log)"
cmp -s by/pipster.exe unsigned/pipster.exe || fail "the unknown authority's refusal changed the file"
cat authority.pem >>issued.pem
sign_with issued || fail "a certificate given with its authority was refused: $(cat by.log)"

echo "a SIGNATURES that carries another certificate, or none, is refused"
{ echo certificates; cat other.pem; sed '1,/END CERTIFICATE/d' SIGNATURES; } >other-signatures
if attach other-signatures; then fail "signatures were attached under another certificate"; fi
grep -q "^Signing: the signature for pipster.exe in .* does not verify" attach.log ||
    fail "another certificate said: $(cat attach.log)"
sed '1,/END CERTIFICATE/d' SIGNATURES >bare-signatures
if attach bare-signatures; then fail "signatures were attached without a certificate to check them"; fi
grep -q "^Signing: .* carries no certificate to check its signatures with" attach.log ||
    fail "no certificate said: $(cat attach.log)"
echo PASS
