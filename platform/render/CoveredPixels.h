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

// How much of a pixel the drawing covers for the pixel to count.
enum class Coverage {
    half, // at least half: a shape that cuts where the painter's edge fades below half
    any,  // anything at all: a shape that cuts off only what is wholly transparent
};

// The pixels of the list's canvas at `scale` pixels a point (the canvas rounded up to whole pixels)
// that its drawing covers `least`, as rectangles in bands: sorted by row, rows with the same runs
// merged into one band, the runs of a band sorted left to right and never touching.
std::vector<PixelRect> coveredPixels(const swiftui::DisplayList& list, double scale,
                                     Coverage least = Coverage::half);

} // namespace render
