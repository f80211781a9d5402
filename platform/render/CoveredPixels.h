#pragma once

#include "platform/swiftui/DisplayList.h"

#include <vector>

namespace render {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The pixels of the list's canvas at `scale` pixels a point (the canvas rounded up to whole pixels)
// that its drawing covers at least half, as rectangles in bands: sorted by row, rows with the same
// runs merged into one band, the runs of a band sorted left to right and never touching. A window
// shape built from them cuts exactly where the painter's edge fades below half.
std::vector<PixelRect> coveredPixels(const swiftui::DisplayList& list, double scale);

} // namespace render
