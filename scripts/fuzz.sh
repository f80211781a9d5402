#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-16 in build-fuzz (only them) and runs each for a while.
#     bash scripts/fuzz.sh [SECONDS] [decoder|pipeline ...]
# SECONDS is per fuzzer (default 600; CI runs 60). Each starts from the seeds in fuzz/corpus and keeps
# what it learns in build-fuzz/corpus/<fuzzer>, so a later run goes on from there; the repository's seeds
# are never written. An input that fails is kept in build-fuzz/findings/<fuzzer>/ and the script exits 1:
# copy it to fuzz/regressions/ under a name that says what broke, and it becomes a test case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
fuzzers=("$@")
if [ ${#fuzzers[@]} -eq 0 ]; then
  fuzzers=(decoder pipeline)
fi

# Clang 14 cannot compile the ranges code against GCC 12's library; clang-16 can. Line tables (-g1) are
# enough for a finding's stack trace.
CC=clang-16 CXX=clang++-16 TESSARO_BUILD_TARGETS=fuzzers bash scripts/build.sh build-fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DTESSARO_FUZZ=ON \
  -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCHMARKS=OFF

status=0
for fuzzer in "${fuzzers[@]}"; do
  corpus=build-fuzz/corpus/$fuzzer
  findings=build-fuzz/findings/$fuzzer
  mkdir -p "$corpus" "$findings"
  echo "== $fuzzer: ${seconds}s"
  # One process, inputs up to 64 kB (a real file is a few; the loader reads at most 256). An input
  # that takes a minute is a hang: under the sanitizers on a busy 2-core machine the slowest seed
  # (amounts near 1e308, written out in full and wrapped) takes about 10 s.
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)" \
       "build-fuzz/bin/${fuzzer}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=60 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" fuzz/corpus \
       fuzz/regressions 2>&1 | tail -n 25; then
    status=1
  fi
done
exit $status
