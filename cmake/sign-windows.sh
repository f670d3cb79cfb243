#!/usr/bin/env bash
# Signs a Windows program in place (Authenticode, SHA-256) with osslsigncode: with the PKCS#12
# file PIPSTER_SIGN_PKCS12, or the PEM files PIPSTER_SIGN_CERT and PIPSTER_SIGN_KEY; a password,
# if the key has one, is read from the file PIPSTER_SIGN_PASSWORD_FILE, never taken on a command
# line. Time-stamped only when PIPSTER_SIGN_TIMESTAMP_URL names a server.
# Usage: sign-windows.sh FILE
set -euo pipefail

file=$1
if [ -n "${PIPSTER_SIGN_PKCS12:-}" ]; then
    key=(-pkcs12 "$PIPSTER_SIGN_PKCS12")
elif [ -n "${PIPSTER_SIGN_CERT:-}" ] && [ -n "${PIPSTER_SIGN_KEY:-}" ]; then
    key=(-certs "$PIPSTER_SIGN_CERT" -key "$PIPSTER_SIGN_KEY")
else
    echo "sign-windows.sh: set PIPSTER_SIGN_PKCS12, or PIPSTER_SIGN_CERT and PIPSTER_SIGN_KEY" >&2
    exit 1
fi
[ -n "${PIPSTER_SIGN_PASSWORD_FILE:-}" ] && key+=(-readpass "$PIPSTER_SIGN_PASSWORD_FILE")
stamp=()
[ -n "${PIPSTER_SIGN_TIMESTAMP_URL:-}" ] && stamp=(-ts "$PIPSTER_SIGN_TIMESTAMP_URL")
osslsigncode sign "${key[@]}" -h sha256 -n pipster "${stamp[@]}" -in "$file" -out "$file.signed" >/dev/null
mv "$file.signed" "$file"
