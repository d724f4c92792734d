#!/usr/bin/env bash
# Builds the web page from a native build BUILD and runs the browser test on it:
#   bash tests/web/run.sh BUILD
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD}" && pwd)
cd "$(dirname "$0")/../.."
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  npm ci --prefix tests/web --no-audit --no-fund
fi
bash scripts/web.sh --build-only --out "$build/web" --native "$build"
node tests/web/page_test.js "$build/web" "$build/bin/vorelin-replay" "$build/data"
