#!/usr/bin/env bash
# Installs what drives Chromium in the browser test, as package-lock.json pins it, into a folder
# of the build. npm keeps its cache in the test's own home.
# Usage: npm_ci.sh TESTS_WEB_DIR INSTALL_DIR
set -euo pipefail
mkdir -p "$2"
cp "$1/package.json" "$1/package-lock.json" "$2/"
cd "$2"
npm ci --no-audit --no-fund --ignore-scripts
[ -f node_modules/puppeteer-core/package.json ] || { echo "npm ci installed no puppeteer-core" >&2; exit 1; }
