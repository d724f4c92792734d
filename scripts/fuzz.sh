#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for SECONDS (default 30) from its seed corpus in tests/fuzz/corpus/.
# Prints each target's executions and outcome; exits non-zero when any target found a crash, a
# leak, a timeout or a sanitizer report (the input is kept in build-fuzz/findings/).
#   bash scripts/fuzz.sh [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
build=build-fuzz
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"

set -e
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORELIN_SANITIZE=ON -DVORELIN_FUZZ=ON -DVORELIN_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets >/dev/null
set +e

mkdir -p "$build/findings" "$build/fuzz-logs"
targets=$(cd "$build/bin" && ls fuzz_* | sed 's/^fuzz_//')
failed=0
total=0
for target in $targets; do
  # New inputs go into the build's own corpus; the seeds in tests/ are only read.
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/fuzz-logs/$target.log"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)$/\1/p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [ "$status" -eq 0 ]; then
    printf '%-16s %10s executions  ok\n' "$target" "$runs"
  else
    failed=1
    what=$(grep -m1 -oE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer): [a-z-]+|runtime error: .*|fuzz check failed: .*|ERROR: libFuzzer: [a-z -]+' "$log")
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    printf '%-16s %10s executions  FAILED: %s\n' "$target" "$runs" "${what:-exit status $status}"
    printf '%-16s reproduce: %s %s   (log: %s)\n' "" "$build/bin/fuzz_$target" "${artifact:-}" "$log"
  fi
done
printf '%-16s %10s executions\n' "all" "$total"
exit "$failed"
