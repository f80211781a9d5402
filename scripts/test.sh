#!/usr/bin/env bash
# Runs every test: the format check, the test suite, and the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers' smoke run and ThreadSanitizer (below). Set
# TESSARO_SKIP_SANITIZERS=1 for a quick local run (it skips those three).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

bash scripts/format.sh --check

bash scripts/build.sh build
(cd build && ctest --output-on-failure --parallel "$(nproc)")

if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ]; then
  bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_BUILD_BENCHMARKS=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure --parallel "$(nproc)")
fi

# Fuzzing smoke run: each libFuzzer target (the decoder; the whole road from bytes to PNG and SVG) for
# about a minute from the seeds in fuzz/corpus, built with clang-16 in build-fuzz; any finding fails.
# Longer runs: bash scripts/fuzz.sh SECONDS. TESSARO_SKIP_FUZZ=1 skips it.
if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ] && [ "${TESSARO_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${TESSARO_FUZZ_SECONDS:-60}"
fi

# ThreadSanitizer on the threaded paths (the render threads test and the gallery's two threads), built
# with clang-16 in build-tsan. TESSARO_SKIP_TSAN=1 skips it.
if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ] && [ "${TESSARO_SKIP_TSAN:-0}" != 1 ]; then
  bash scripts/tsan.sh
fi
