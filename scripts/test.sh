#!/usr/bin/env bash
# Runs every test: the format check, the test suite (with the display tests), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Debian packages, then the fuzzers' smoke run and
# ThreadSanitizer (below). Set TESSARO_SKIP_SANITIZERS=1 for a quick local run (it skips the
# sanitizers, the packages, the fuzzers and TSan).
#
# Four trees, each building only what its checks use (docs/reliability.md, "CI's trees"):
#   build        GCC, Release -O3 with debug information, for the prefix /usr: every test, the display
#                tests, the benchmarks (built, not run); the packages are made from it;
#   build-asan   GCC, Debug, ASan and UBSan: the test executables and the program they run;
#   build-fuzz   clang-16, the fuzzers (scripts/fuzz.sh);
#   build-tsan   clang-16, the program and the tests run under ThreadSanitizer (scripts/tsan.sh). With
#                warnings as errors it is also the tree where clang's warnings stop CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh

# Each stage's wall time and CPU time (user + system, of the processes it waited for), printed as it
# ends, so that a CI log says where its minutes went; on a busy machine the CPU time is the steadier.
cpu_seconds() {
  awk -v tick="$(getconf CLK_TCK)" '{ printf "%d", ($16 + $17) / tick }' "/proc/$$/stat"
}
stage_start=$SECONDS
stage_cpu=$(cpu_seconds)
stage() {
  local cpu
  cpu=$(cpu_seconds)
  echo "ci: $1 took $((SECONDS - stage_start)) s, $((cpu - stage_cpu)) s of CPU (total $SECONDS s)"
  stage_start=$SECONDS
  stage_cpu=$cpu
}

bash scripts/format.sh --check

# --- The test suite, in the tree the package is made from (Release -O3, -g to split off) ---
# Optimisation's own warnings (GCC 12 -Wrestrict and friends) show here, as in an installed build.
release=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DCMAKE_INSTALL_PREFIX=/usr)
bash scripts/build.sh build "${release[@]}"
stage "build: the Release tree"
(cd build && ctest --output-on-failure --parallel "$(nproc)")
stage "build: the test suite and the display tests"

if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ]; then
  # Only the test executables and what they run: the desktop host's window code has no test here (its
  # display tests do not run under the sanitizers); the install layout is checked in build.
  # Line tables (-g1) are all a sanitizer's report needs to name files and lines; full debug information
  # took a quarter of this tree's compile time.
  asan=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTESSARO_SANITIZE=ON -DTESSARO_BUILD_BENCHMARKS=OFF
    -DTESSARO_BUILD_MAN_PAGES=OFF)
  TESSARO_CONFIGURE_ONLY=1 bash scripts/build.sh build-asan "${asan[@]}"
  asan_targets=$(ninja -C build-asan -t targets all | sed -e '/^cmake_/d' -n -e 's/^\([A-Za-z0-9_]*_tests\): phony$/\1/p')
  TESSARO_BUILD_TARGETS="tessaro-widgets catalogues $asan_targets" bash scripts/build.sh build-asan "${asan[@]}"
  stage "build-asan: built"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure --parallel "$(nproc)" -E '^install_test$')
  stage "build-asan: the test suite"

  # --- The Debian packages, from the Release tree: contents and lintian checked, then installed with dpkg -i, run,
  # and removed ---
  TESSARO_RELEASE_BUILD=build bash tests/install/package-test.sh
  stage "the package test"
fi

# Fuzzing smoke run: each libFuzzer target (the decoder; the whole road from bytes to PNG and SVG) for
# about a minute from the seeds in fuzz/corpus, built with clang-16 in build-fuzz; any finding fails.
# Longer runs: bash scripts/fuzz.sh SECONDS. TESSARO_SKIP_FUZZ=1 skips it.
if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ] && [ "${TESSARO_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${TESSARO_FUZZ_SECONDS:-60}"
  stage "build-fuzz: built and the fuzzers run"
fi

# ThreadSanitizer on the threaded paths (the render threads test and the gallery's two threads), built
# with clang-16 in build-tsan, which is also where clang's warnings are errors. TESSARO_SKIP_TSAN=1
# skips it.
if [ "${TESSARO_SKIP_SANITIZERS:-0}" != 1 ] && [ "${TESSARO_SKIP_TSAN:-0}" != 1 ]; then
  bash scripts/tsan.sh
  stage "build-tsan: built and run"
fi
