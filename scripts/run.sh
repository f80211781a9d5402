#!/usr/bin/env bash
# The main job: builds the program and draws the widget gallery into out/gallery (or the folder given):
# every widget in every size it offers, as PNG, and gallery.png with all of them on one sheet. The
# figures come from the companion application's widget.json when there is one, else from the built-in
# sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
if [ ! -f build/build.ninja ]; then
  echo "== Building the program (the first build takes a few minutes on two cores) =="
fi
TESSARO_BUILD_TARGETS=tessaro-widgets bash scripts/build.sh build
echo
folder=${1:-out/gallery}

echo "== What the gallery shows =="
build/bin/tessaro-widgets snapshot --gallery | sed -n '3,4p'
echo
echo "== Drawing the gallery =="
build/bin/tessaro-widgets gallery -o "$folder"
echo
echo "The images are in $folder/ (gallery.png shows them all)."
