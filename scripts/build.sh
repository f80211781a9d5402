#!/usr/bin/env bash
# Configures and builds one build tree, with warnings as errors. Usage: scripts/build.sh [DIR] [extra cmake
# arguments...]; TESSARO_BUILD_TARGETS="a b" builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ] || ! grep -q '^TESSARO_WARNINGS_AS_ERRORS:BOOL=ON' "$dir/CMakeCache.txt"; then
  cmake -S . -B "$dir" -G Ninja -DTESSARO_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
fi
targets=()
for target in ${TESSARO_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
