#pragma once

#include <cstdint>

namespace render {

// Colour channels interleaved with gaps: blue and red, or (shifted down by 8) green and alpha, each in
// the low byte of a 16-bit lane, so two channels are added or scaled in one operation.
constexpr std::uint32_t kPixelLanes = 0x00FF00FF;

// `over` drawn over `under`, both premultiplied ARGB words: under × (255 − α) / 255 + over, rounded.
inline std::uint32_t compositeOver(std::uint32_t over, std::uint32_t under) {
    const std::uint32_t alpha = over >> 24;
    if (alpha == 255) {
        return over;
    }
    if (alpha == 0) {
        return under; // premultiplied: nothing of colour either
    }
    const std::uint32_t keep = 255 - alpha;
    const auto scaled = [keep](std::uint32_t lanes) {
        const std::uint32_t t = lanes * keep + 0x00800080;
        return ((t + ((t >> 8) & kPixelLanes)) >> 8) & kPixelLanes;
    };
    return over + (scaled(under & kPixelLanes) | (scaled((under >> 8) & kPixelLanes) << 8));
}

} // namespace render
