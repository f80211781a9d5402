#!/usr/bin/env bash
# Configures and builds one build tree, with warnings as errors. Usage: scripts/build.sh [DIR] [extra cmake
# arguments...]; TESSARO_BUILD_TARGETS="a b" builds only those targets; TESSARO_CONFIGURE_ONLY=1 only
# configures. A tree is configured again when a -DNAME=VALUE given differs from its cache.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
configure=0
if [ ! -f "$dir/build.ninja" ] || ! grep -q '^TESSARO_WARNINGS_AS_ERRORS:BOOL=ON' "$dir/CMakeCache.txt"; then
  configure=1
else
  for argument in "$@"; do
    if [[ $argument =~ ^-D([A-Za-z0-9_]+)(:[A-Z]+)?=(.*)$ ]]; then
      if ! grep -qxF -- "${BASH_REMATCH[1]}:$(sed -n "s/^${BASH_REMATCH[1]}:\([A-Z]*\)=.*/\1/p" "$dir/CMakeCache.txt")=${BASH_REMATCH[3]}" \
        "$dir/CMakeCache.txt"; then
        configure=1
      fi
    fi
  done
fi
if [ "$configure" = 1 ]; then
  cmake -S . -B "$dir" -G Ninja -DTESSARO_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
fi
if [ "${TESSARO_CONFIGURE_ONLY:-0}" = 1 ]; then
  exit 0
fi
targets=()
for target in ${TESSARO_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
