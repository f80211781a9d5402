#!/usr/bin/env bash
# ThreadSanitizer on the paths that run threads: the render library's threads test, and the program's
# gallery, whose two threads lay out, paint and write the images. Built with clang-16 in build-tsan,
# only the render tests and the program: GCC 12's ThreadSanitizer runtime crashes at start on this
# machine's kernel.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-tsan/build.ninja ]; then
  CC=clang-16 CXX=clang++-16 cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_TSAN=ON -DTESSARO_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-tsan --target render_tests tessaro-widgets --parallel "$(nproc)"

# Races reported inside glib, fontconfig and HarfBuzz only: see scripts/tsan.supp. Any other report
# fails the test, or makes the program exit 66.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 exitcode=66 second_deadlock_stack=1"
(cd build-tsan && ctest --output-on-failure --parallel "$(nproc)" -R '^Threads\.')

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
