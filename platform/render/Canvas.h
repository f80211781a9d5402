#pragma once

#include "platform/swiftui/Geometry.h"

#include <optional>
#include <string>

namespace render {

// The largest canvas a player accepts, so a wrong size fails clearly instead of exhausting memory.
constexpr double maxCanvasPoints = 16384;
constexpr int maxImagePixelsPerSide = 16384;
constexpr long long maxImagePixels = 64LL * 1024 * 1024;

// Why a canvas of `size` points cannot be played, or nothing when it can: both sides finite, positive
// and at most maxCanvasPoints.
std::optional<std::string> canvasProblem(swiftui::Size size);

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The pixels of an image of `size` points at `scale`: points × scale, rounded up. Nothing (with why in
// `problem`) when the scale is not finite and positive or the image would be too large.
std::optional<PixelSize> imagePixels(swiftui::Size size, double scale, std::string& problem);

} // namespace render
