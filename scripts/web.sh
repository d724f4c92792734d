#!/usr/bin/env bash
# Builds the program as a web page into build-web/ (vorelin.html with its script, WebAssembly
# and data) and serves it on 127.0.0.1.
#   bash scripts/web.sh [--port N] [--build-only] [--out DIR] [--native DIR]
# --native DIR takes the character sets, the help file and the example models from an existing
# native build instead of building them in DIR/native.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
port=8000
build_only=0
out=build-web
native=
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) build_only=1; shift ;;
    --out) out=${2:?--out needs a folder}; shift 2 ;;
    --native) native=${2:?--native needs a build folder}; shift 2 ;;
    -h|--help) sed -n 2,6p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=$(nproc)

if [ -z "$native" ]; then
  native=$out/native
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DVORELIN_BENCHMARKS=OFF >/dev/null
  cmake --build "$native" -j "$jobs" --target vorelin_rom_fonts vorelin_help example_models
fi
native=$(cd "$native" && pwd)
# What the page brings along: the help files and the example models, nothing else.
rm -rf "$out/data"
mkdir -p "$out/data/examples"
cp "$native/data/vorelin.hlp" "$native/data/vorelin-en.hlp" "$out/data/"
cp "$native"/data/examples/*.mod "$out/data/examples/"

# Debian's emscripten finds acorn among the system's node modules; its system libraries come
# prebuilt in its frozen cache, so nothing is built or fetched for them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
nlopt=$(bash "$root/scripts/web_nlopt.sh")
emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DVORELIN_ROM_FONTS_CPP="$native/graphics/rom_fonts.cpp" -DVORELIN_WEB_NLOPT_DIR="$nlopt" \
  -DVORELIN_WEB_DATA_DIR="$out/data" >/dev/null 2>&1
cmake --build "$out/wasm" -j "$jobs" --target vorelin
cp host/web/vorelin.html "$out/vorelin.html"
for file in vorelin.js vorelin.wasm vorelin.data; do
  cp "$out/wasm/bin/$file" "$out/$file"
done
echo "web.sh: the page is in $out ($(du -cb "$out"/vorelin.{html,js,wasm,data} | tail -1 | cut -f1) bytes)"
[ "$build_only" -eq 1 ] && exit 0
exec node "$root/host/web/serve.js" "$out" "$port"
