#!/usr/bin/env bash
# ThreadSanitizer on the paths that run threads: the render library's threads test, and the program's
# gallery, whose two threads lay out, paint and write the images. Built with clang-16 in build-tsan,
# only the render tests, the data tests and the program: GCC 12's ThreadSanitizer runtime crashes at
# start on this machine's kernel. It is also CI's clang tree: warnings are errors here, so the program
# and the decoder's tests must compile cleanly with clang-16, and the data tests must pass built by it.
# Line tables (-g1) are enough for a report's stack traces.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang-16 CXX=clang++-16 TESSARO_BUILD_TARGETS="render_tests data_tests tessaro-widgets" bash scripts/build.sh \
  build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DTESSARO_TSAN=ON \
  -DTESSARO_BUILD_BENCHMARKS=OFF

# Races reported inside glib, fontconfig and HarfBuzz only: see scripts/tsan.supp. Any other report
# fails the test, or makes the program exit 66.
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 exitcode=66 external_symbolizer_path=$symbolizer"
(cd build-tsan && ctest --output-on-failure --parallel "$(nproc)" -R '^Threads\.')
build-tsan/bin/data_tests --gtest_brief=1

# The gallery on its two threads, with the sample and with a file of figures, a few times over.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
group=$(grep -A1 TessaroAppGroup build-tsan/bin/Info.plist | sed -n 's:.*<string>\(.*\)</string>.*:\1:p')
mkdir -p "$work/data/group-containers/$group"
for round in 1 2 3; do
  if [ "$round" = 2 ]; then
    cp fuzz/corpus/scripts-other.json "$work/data/group-containers/$group/widget.json"
  fi
  XDG_DATA_HOME="$work/data" build-tsan/bin/tessaro-widgets gallery -o "$work/gallery" \
    --now 2026-10-15T09:30:00.000Z >/dev/null
done
echo "tsan: the gallery ran 3 times without a report"
