#!/usr/bin/env bash
# Sets up, checks the rooms' includes and the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, and fuzzes each file reader for 10 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_layers.sh
bash scripts/check_format.sh
cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DVORELIN_SANITIZE=ON
cmake --build build-check -j "$(nproc)"
ctest --test-dir build-check --output-on-failure -j "$(nproc)"
bash scripts/fuzz.sh 10
