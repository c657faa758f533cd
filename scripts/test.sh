#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs every test; then
# builds the threaded test programs with ThreadSanitizer and runs their tests (CTest label "tsan");
# then builds the optimised `default` build, the one scripts/play.sh makes and players run, and runs
# every test again on it (speed and memory layout differ there from the sanitizer builds); then
# fuzzes the file and script readers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

# Fuzzing (clang's libFuzzer, with AddressSanitizer + UndefinedBehaviorSanitizer): the store
# reader, the particle file reader (its pictures included), the picture decoder (files and
# pictures embedded in particle files) and the driver script parser, each
# for BRIMBEL_FUZZ_SECONDS (30) from its seeds in fuzz/corpus/. The seeds run first, so a crash
# kept there as a regression case fails at once. New inputs go to build/fuzz/corpus/, a crash
# to build/fuzz/artifacts/ (see fuzz/README.md).
fuzz_seconds=${BRIMBEL_FUZZ_SECONDS:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/artifacts
for entry in store:8192 particle:16384 picture:16384 script:4096; do
  target=${entry%%:*}
  mkdir -p "build/fuzz/corpus/$target"
  if ! build/fuzz/fuzz/"${target}"_fuzzer -max_total_time="$fuzz_seconds" -max_len="${entry##*:}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" \
      "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1; then
    tail -n 60 "build/fuzz/$target.log"
    echo "fuzz: $target failed; the input is in build/fuzz/artifacts/ (log: build/fuzz/$target.log)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
  echo "fuzz: $target: ${runs:-?} inputs in ${fuzz_seconds} s, nothing broke"
done
