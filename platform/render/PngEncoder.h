#pragma once

#include "platform/render/Bytes.h"

#include <cstdint>
#include <memory>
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

// The same encoding fed a band of rows at a time, top first, for an image never held whole. Whether it
// is opaque (RGB) or not (RGBA) is said up front.
class PngBandEncoder {
public:
    PngBandEncoder(int width, int height, bool opaque);
    PngBandEncoder(PngBandEncoder&&) noexcept;
    PngBandEncoder& operator=(PngBandEncoder&&) noexcept;
    ~PngBandEncoder();

    // The next rows. False, and the encoder spent, when they are not the image's width, run past its
    // height, are not all opaque in an opaque image, or the compressor fails.
    bool add(const PremultipliedArgbImage& rows);
    // The file, once every row has come; nothing otherwise.
    std::optional<Bytes> finish() &&;

private:
    friend std::optional<Bytes> encodePng(const PremultipliedArgbImage& image);
    bool take(const PremultipliedArgbImage& rows);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace render
