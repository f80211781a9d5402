#pragma once

#include "platform/render/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render::testing {

// A PNG read back through Cairo's own decoder (so the encoder is checked against an independent
// reader), as premultiplied ARGB words.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // row by row

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<DecodedImage> decodePng(const Bytes& png);
std::optional<DecodedImage> readPng(const std::string& path);

// The premultiplied ARGB word of an opaque colour given as 0xRRGGBB.
constexpr std::uint32_t opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

} // namespace render::testing
