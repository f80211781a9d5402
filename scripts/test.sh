#!/usr/bin/env bash
# Runs every test: the format check, the test suite, and the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer. Set TESSARO_SKIP_SANITIZERS=1 for a quick local run.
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
