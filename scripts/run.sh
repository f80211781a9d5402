#!/usr/bin/env bash
# The main job on its built-in default: builds the program and shows what the widgets would show now.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh build >/dev/null
echo "== Gallery snapshot =="
build/bin/tessaro-widgets snapshot --gallery
echo
echo "== Timeline =="
build/bin/tessaro-widgets timeline
