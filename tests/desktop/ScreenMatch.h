#pragma once

#include "tests/render/support/PngImage.h"

#include <cstddef>
#include <cstdint>

namespace tessaro::desktop_testing {

// The widget reference test's tolerance: the share of a widget's pixels that may differ on screen.
inline constexpr double kShareTolerance = 0.002;

// One premultiplied pixel laid over an opaque one.
std::uint32_t over(std::uint32_t top, std::uint32_t ground);

// Whether two pixels look the same: no colour channel differs by more than 32.
bool near(std::uint32_t a, std::uint32_t b);

// The desktop's ground: its colour in the screen's last corner, where no widget is.
std::uint32_t desktopGround(const render::testing::DecodedImage& screen);

// How many of the reference's pixels differ on screen (see near()) when the reference, laid over the
// opaque `ground`, is put at (`left`, `top`) in screen pixels. A pixel off the screen differs.
std::size_t differingPixels(const render::testing::DecodedImage& screen,
                            const render::testing::DecodedImage& reference, int left, int top,
                            std::uint32_t ground);

// differingPixels() as a share of the reference's pixels; 1 for an empty reference.
double mismatch(const render::testing::DecodedImage& screen, const render::testing::DecodedImage& reference,
                int left, int top, std::uint32_t ground);

} // namespace tessaro::desktop_testing
