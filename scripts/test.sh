#!/usr/bin/env bash
# Runs every test: the format check, the test suite, and the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer; a Release tree and a clang-16 tree; the Debian package; then the
# fuzzers' smoke run and ThreadSanitizer (below). Set TESSARO_SKIP_SANITIZERS=1 for a quick local
# run (it skips the sanitizers, the extra trees, the package, the fuzzers and TSan).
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

if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ]; then
  # --- Builds for everyone: a Release tree (GCC, -O3) and a clang-16 tree ---
  # Each builds only what it checks: the program (every library of it) and one test executable run
  # against it, so that a warning only optimisation or the other compiler shows stops CI. The Release
  # tree is also the one the package is made from.
  TESSARO_BUILD_TARGETS="tessaro-widgets widgets_tests" bash scripts/build.sh build-release \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DTESSARO_BUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr
  build-release/bin/widgets_tests --gtest_brief=1
  TESSARO_BUILD_TARGETS="tessaro-widgets data_tests" bash scripts/build.sh build-clang \
    -DCMAKE_CXX_COMPILER=clang++-16 -DTESSARO_BUILD_BENCHMARKS=OFF
  build-clang/bin/data_tests --gtest_brief=1

  # --- The Debian packages: contents and lintian checked, then installed with dpkg -i, run, purged ---
  bash tests/install/package-test.sh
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
