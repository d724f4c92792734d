#!/usr/bin/env bash
# Sets up, checks the rooms' includes and the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, runs the numerics' tests in a clang build with both
# sanitizers too, and fuzzes each file reader for 10 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_layers.sh
bash scripts/check_format.sh
cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Debug -DVORELIN_SANITIZE=ON
cmake --build build-check -j "$(nproc)"
ctest --test-dir build-check --output-on-failure -j "$(nproc)"
# clang's UndefinedBehaviorSanitizer checks pointer arithmetic GCC's lets pass: the numerics and
# the command-line tool that drives them run under it as well.
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DVORELIN_SANITIZE=ON \
  -DVORELIN_BENCHMARKS=OFF
cmake --build build-clang -j "$(nproc)" --target transform_tests analysis_tests cli_tests
build-clang/bin/transform_tests
build-clang/bin/analysis_tests --gtest_filter='RootLocus*'
build-clang/bin/cli_tests --gtest_filter='CliTest.*:CliFitTest.*'
bash scripts/fuzz.sh 10
