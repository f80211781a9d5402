#pragma once

#include "tests/render/support/PngImage.h"

#include <cstdint>

namespace tessaro::desktop_testing {

// One premultiplied pixel laid over an opaque one.
std::uint32_t over(std::uint32_t top, std::uint32_t ground);

// The share of the reference's pixels that differ on screen (a channel by more than 32) when the
// reference, laid over the opaque `ground`, is put at (`left`, `top`) in screen pixels.
double mismatch(const render::testing::DecodedImage& screen, const render::testing::DecodedImage& reference,
                int left, int top, std::uint32_t ground);

} // namespace tessaro::desktop_testing
