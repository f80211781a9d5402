#!/usr/bin/env bash
# ThreadSanitizer on the paths that run threads: the render library's threads test and the gallery,
# whose two threads lay out, paint and write the images (the program runs them under the tests).
# Built with clang-16 in build-tsan, only those two test programs and the program: GCC 12's
# ThreadSanitizer runtime crashes at start on this machine's kernel.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-tsan/build.ninja ]; then
  CC=clang-16 CXX=clang++-16 cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_TSAN=ON -DTESSARO_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-tsan --target render_tests widgets_tests --parallel "$(nproc)"

# Races reported inside glib, fontconfig and HarfBuzz only: see scripts/tsan.supp. A report fails the
# test (and, in the program the tests start, its exit code).
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 second_deadlock_stack=1"
(cd build-tsan && ctest --output-on-failure --parallel "$(nproc)" -R '^Threads\.|Gallery')
