#pragma once

#include "platform/render/Bytes.h"

#include <cstdint>
#include <optional>

namespace render {

// Pixels as Cairo's ARGB32 image surface holds them: one native-endian 32-bit word per pixel, alpha in
// the top byte, colours premultiplied by alpha.
struct PremultipliedArgbImage {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row to the next
};

// Encodes the image as PNG several times faster than Cairo's own writer: no row filter and ISA-L's
// fastest deflate, which for flat widget art costs a fraction of the time for files of about the same
// size. A fully opaque image is written as 8-bit RGB with its colours exactly; any other as 8-bit RGBA
// with the colours taken back out of premultiplication. Nothing when the image is empty or malformed or
// the compressor fails.
std::optional<Bytes> encodePng(const PremultipliedArgbImage& image);

} // namespace render
