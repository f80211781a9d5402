#include "platform/render/PngEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace render {
namespace {

constexpr std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t maxChunkData = std::size_t{1} << 30; // well under PNG's 2^31 − 1 limit

void putUint32(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void putChunk(Bytes& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
    putUint32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + typeStart, 4);
    if (size > 0) { // crc32 of a null buffer answers its initial value instead
        crc = crc32(crc, data, static_cast<uInt>(size)); // chunks are at most 1 GiB
    }
    putUint32(out, static_cast<std::uint32_t>(crc));
}

std::uint32_t pixelAt(const unsigned char* row, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, sizeof pixel);
    return pixel;
}

bool isOpaque(const PremultipliedArgbImage& image) {
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row =
            image.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.stride);
        for (int x = 0; x < image.width; ++x) {
            if ((pixelAt(row, x) >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

unsigned char unpremultiplied(std::uint32_t component, std::uint32_t alpha) {
    return static_cast<unsigned char>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

// One scanline with its filter byte (0, none) in front. Nearly every pixel of widget art is opaque or
// clear, so those skip the division that takes colour back out of premultiplication.
void fillScanline(const unsigned char* row, int width, bool opaque, unsigned char* out) {
    *out++ = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = pixelAt(row, x);
        const std::uint32_t alpha = pixel >> 24;
        const std::uint32_t red = (pixel >> 16) & 0xFF;
        const std::uint32_t green = (pixel >> 8) & 0xFF;
        const std::uint32_t blue = pixel & 0xFF;
        if (opaque) {
            out[0] = static_cast<unsigned char>(red);
            out[1] = static_cast<unsigned char>(green);
            out[2] = static_cast<unsigned char>(blue);
            out += 3;
            continue;
        }
        if (alpha == 255) {
            out[0] = static_cast<unsigned char>(red);
            out[1] = static_cast<unsigned char>(green);
            out[2] = static_cast<unsigned char>(blue);
        } else if (alpha == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            out[0] = unpremultiplied(red, alpha);
            out[1] = unpremultiplied(green, alpha);
            out[2] = unpremultiplied(blue, alpha);
        }
        out[3] = static_cast<unsigned char>(alpha);
        out += 4;
    }
}

// A zlib stream fed a scanline at a time, so no copy of the whole image is made. Level 3 is the last of
// zlib's fast levels: for flat widget art it runs as fast as level 1, several times faster than the
// default, and comes out a little smaller than Cairo's own writer.
class Deflater {
public:
    Deflater() : ok_(deflateInit(&stream_, 3) == Z_OK) {}
    ~Deflater() {
        if (ok_) {
            deflateEnd(&stream_);
        }
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool add(const unsigned char* data, std::size_t size, bool last) {
        if (!ok_) {
            return false;
        }
        stream_.next_in = const_cast<unsigned char*>(data);
        stream_.avail_in = static_cast<uInt>(size); // a scanline, well within 32 bits
        for (;;) {
            if (out_.size() - stream_.total_out < 16 * 1024) {
                out_.resize(std::max<std::size_t>(out_.size() * 2, 64 * 1024));
            }
            stream_.next_out = out_.data() + stream_.total_out;
            stream_.avail_out =
                static_cast<uInt>(std::min<std::size_t>(out_.size() - stream_.total_out, 1u << 30));
            const int status = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                return false;
            }
            if (last ? status == Z_STREAM_END : stream_.avail_in == 0) {
                return true;
            }
        }
    }

    // The whole stream, once the last scanline went in.
    Bytes finish() {
        out_.resize(stream_.total_out);
        return std::move(out_);
    }

private:
    z_stream stream_{};
    bool ok_;
    Bytes out_;
};

} // namespace

std::optional<Bytes> encodePng(const PremultipliedArgbImage& image) {
    if (image.data == nullptr || image.width <= 0 || image.height <= 0 || image.width > (1 << 24) ||
        image.stride < image.width * 4) {
        return std::nullopt;
    }
    const bool opaque = isOpaque(image);
    const std::size_t channels = opaque ? 3 : 4;
    const std::size_t scanlineSize = 1 + static_cast<std::size_t>(image.width) * channels;

    Deflater deflater;
    std::vector<unsigned char> scanline(scanlineSize);
    for (int y = 0; y < image.height; ++y) {
        fillScanline(image.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.stride),
                     image.width, opaque, scanline.data());
        if (!deflater.add(scanline.data(), scanline.size(), y + 1 == image.height)) {
            return std::nullopt;
        }
    }
    const Bytes compressed = deflater.finish();

    Bytes png(signature.begin(), signature.end());
    png.reserve(compressed.size() + 128);
    Bytes header;
    putUint32(header, static_cast<std::uint32_t>(image.width));
    putUint32(header, static_cast<std::uint32_t>(image.height));
    header.push_back(8);                    // bits per channel
    header.push_back(opaque ? 2 : 6);       // colour type: RGB or RGBA
    header.insert(header.end(), {0, 0, 0}); // deflate, adaptive filtering, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    for (std::size_t offset = 0; offset < compressed.size(); offset += maxChunkData) {
        putChunk(png, "IDAT", compressed.data() + offset, std::min(maxChunkData, compressed.size() - offset));
    }
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace render
