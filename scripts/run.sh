#!/usr/bin/env bash
# Sets up, builds the program (Release, into build/), prepares the working directory run/ with
# the help file and the example models, and starts vorelin there. Files already in run/ (your
# vorelin.str and models) are kept; the help file is refreshed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target vorelin vorelin-replay vorelin_help example_models
mkdir -p run
cp -f build/data/vorelin.hlp run/vorelin.hlp
cp -f build/data/vorelin-en.hlp run/vorelin-en.hlp
for model in build/data/examples/*.mod; do
  [ -e "run/$(basename "$model")" ] || cp "$model" run/
done
cd run
exec ../build/bin/vorelin "$@"
