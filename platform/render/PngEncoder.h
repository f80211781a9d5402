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

// Encodes the image as PNG about four times faster than Cairo's own writer: libdeflate at its fastest
// level and no row filter, which for flat widget art costs a fraction of the time and comes out smaller.
// A fully opaque image is written as 8-bit RGB with its colours exactly; any other as 8-bit RGBA with the
// colours taken back out of premultiplication. Nothing when the image is empty or malformed or the
// compressor fails.
std::optional<Bytes> encodePng(const PremultipliedArgbImage& image);

// The same for pixels the caller gives up: rows of exactly width × 4 bytes, followed by at least `height`
// spare bytes. The scanlines are built over the pixels, so no second copy of the image is made.
std::optional<Bytes> encodePngInPlace(unsigned char* pixels, int width, int height);

} // namespace render
