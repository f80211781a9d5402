#include "platform/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

bool usableLength(double points) {
    return std::isfinite(points) && points > 0 && points <= maxCanvasPoints;
}

// Rounds up, forgiving the last bits of floating-point noise (0.1 × 3 is a hair above 0.3).
int pixelsFor(double length) {
    return static_cast<int>(std::ceil(length - 1e-9));
}

} // namespace

std::optional<std::string> canvasProblem(swiftui::Size size) {
    if (!usableLength(size.width) || !usableLength(size.height)) {
        return "the canvas must be between 0 and 16384 points on each side, not " +
               std::to_string(size.width) + " × " + std::to_string(size.height);
    }
    return std::nullopt;
}

std::optional<PixelSize> imagePixels(swiftui::Size size, double scale, std::string& problem) {
    if (auto canvas = canvasProblem(size)) {
        problem = *canvas;
        return std::nullopt;
    }
    if (!std::isfinite(scale) || scale <= 0) {
        problem = "the scale must be a positive number, not " + std::to_string(scale);
        return std::nullopt;
    }
    const double width = size.width * scale;
    const double height = size.height * scale;
    if (width > maxImagePixelsPerSide || height > maxImagePixelsPerSide ||
        width * height > static_cast<double>(maxImagePixels)) {
        problem =
            "an image of " + std::to_string(width) + " × " + std::to_string(height) + " pixels is too large";
        return std::nullopt;
    }
    return PixelSize{std::max(1, pixelsFor(width)), std::max(1, pixelsFor(height))};
}

} // namespace render
