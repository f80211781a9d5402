#!/usr/bin/env bash
# Renders the icon's PNG sizes from tessaro.Widgets.svg into hicolor/NxN/apps/, where the install rules
# take them from. They are kept in the sources, so building needs no SVG renderer; run this after
# changing the SVG (needs rsvg-convert, Debian's librsvg2-bin) and commit the result.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" tessaro.Widgets.svg >"hicolor/${size}x${size}/apps/tessaro.Widgets.png"
done
