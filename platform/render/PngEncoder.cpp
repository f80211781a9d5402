#include "platform/render/PngEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <vector>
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
        std::uint32_t alphas = 0xFF000000u; // a row at a time, in a loop the compiler can widen
        for (std::size_t x = 0; x < static_cast<std::size_t>(image.width); ++x) {
            alphas &= pixelAt(row, static_cast<int>(x));
        }
        if ((alphas >> 24) != 0xFF) {
            return false;
        }
    }
    return true;
}

unsigned char unpremultiplied(std::uint32_t component, std::uint32_t alpha) {
    return static_cast<unsigned char>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

// A premultiplied word's channels in PNG's byte order (red, green, blue, alpha), as a native word to
// store: for opaque and clear pixels, which are nearly all of widget art, that is the whole conversion.
std::uint32_t pngOrder(std::uint32_t pixel) {
    const std::uint32_t swapped = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
    if constexpr (std::endian::native == std::endian::big) {
        return __builtin_bswap32(swapped);
    }
    return swapped;
}

// Four bytes a pixel into three takes a byte shuffle to widen, which x86-64's baseline lacks: a copy
// for processors that have one is chosen when the program loads. Not under ThreadSanitizer: the
// chooser runs while the program is being linked in memory, before the sanitizer's runtime is set up,
// and its instrumented entry crashes there.
#if defined(__SANITIZE_THREAD__)
#define TESSARO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSARO_THREAD_SANITIZER 1
#endif
#endif
#if !defined(TESSARO_THREAD_SANITIZER)
[[gnu::target_clones("ssse3", "default")]]
#endif
void rgbScanline(const unsigned char* __restrict row, std::size_t pixels, unsigned char* __restrict out) {
    for (std::size_t x = 0; x < pixels; ++x) {
        const std::uint32_t pixel = pixelAt(row, static_cast<int>(x));
        out[3 * x] = static_cast<unsigned char>(pixel >> 16);
        out[3 * x + 1] = static_cast<unsigned char>(pixel >> 8);
        out[3 * x + 2] = static_cast<unsigned char>(pixel);
    }
}

// One scanline with its filter byte (0, none) in front. The plain loops are left for the compiler to
// widen; only the few partly transparent pixels need the division that takes colour back out of
// premultiplication.
void fillScanline(const unsigned char* __restrict row, int width, bool opaque,
                  unsigned char* __restrict out) {
    *out++ = 0;
    const std::size_t pixels = static_cast<std::size_t>(width);
    if (opaque) {
        rgbScanline(row, pixels, out);
        return;
    }
    // Non-zero once some alpha is neither 0 nor 255: (α + 1) & 0xFE is zero for exactly those two.
    std::uint32_t partial = 0;
    for (std::size_t x = 0; x < pixels; ++x) {
        const std::uint32_t pixel = pixelAt(row, static_cast<int>(x));
        const std::uint32_t rgba = pngOrder(pixel);
        std::memcpy(out + 4 * x, &rgba, sizeof rgba);
        partial |= ((pixel >> 24) + 1) & 0xFE;
    }
    if (partial == 0) {
        return;
    }
    for (std::size_t x = 0; x < pixels; ++x) {
        unsigned char* rgba = out + 4 * x;
        const std::uint32_t alpha = rgba[3];
        if (alpha != 0 && alpha != 255) {
            rgba[0] = unpremultiplied(rgba[0], alpha);
            rgba[1] = unpremultiplied(rgba[1], alpha);
            rgba[2] = unpremultiplied(rgba[2], alpha);
        }
    }
}

// The scanlines, a batch at a time, deflated into a zlib stream by ISA-L at its fastest level: about
// five times faster than libdeflate's fastest on widget art, for files a fifth larger, and it streams,
// so only a batch of scanlines is ever held besides the image.
class ZlibStream {
public:
    // The stream and the level buffer's tables (its first ISAL_DEF_LVL1_REQ bytes: Huffman tables and the
    // match hash) start cleared, as ISA-L's output depends on them; its token space, the other 256 kB,
    // is written before it is read, so it is left as it comes and a small image never touches most of
    // its pages.
    ZlibStream()
        : stream_(std::make_unique<isal_zstream>()),
          levelBuffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kLevelBufferSize)) {
        std::memset(levelBuffer_.get(), 0, ISAL_DEF_LVL1_REQ);
        isal_deflate_init(stream_.get());
        stream_->gzip_flag = IGZIP_ZLIB;
        stream_->level = 1;
        stream_->level_buf = levelBuffer_.get();
        stream_->level_buf_size = static_cast<std::uint32_t>(kLevelBufferSize);
        stream_->flush = NO_FLUSH;
    }

    // Takes the next `size` bytes; `last` ends the stream. False when the compressor fails.
    bool add(unsigned char* data, std::size_t size, bool last) {
        stream_->next_in = data;
        stream_->avail_in = static_cast<std::uint32_t>(size);
        stream_->end_of_stream = last ? 1 : 0;
        while (stream_->avail_in > 0 || (last && stream_->internal_state.state != ZSTATE_END)) {
            if (out_.size() - stream_->total_out < kOutputStep) {
                out_.resize(out_.size() + std::max(kOutputStep, out_.size() / 2));
            }
            stream_->next_out = out_.data() + stream_->total_out;
            stream_->avail_out = static_cast<std::uint32_t>(out_.size() - stream_->total_out);
            if (isal_deflate(stream_.get()) != COMP_OK) {
                return false;
            }
        }
        return true;
    }

    Bytes finished() && {
        out_.resize(stream_->total_out);
        return std::move(out_);
    }

private:
    static constexpr std::size_t kOutputStep = 64 * 1024;
    static constexpr std::size_t kLevelBufferSize = ISAL_DEF_LVL1_DEFAULT;

    std::unique_ptr<isal_zstream> stream_; // some 80 kB: not for the stack
    std::unique_ptr<std::uint8_t[]> levelBuffer_;
    Bytes out_;
};

Bytes pngFile(int width, int height, bool opaque, const Bytes& compressed) {
    Bytes png(signature.begin(), signature.end());
    png.reserve(compressed.size() + 128);
    Bytes header;
    putUint32(header, static_cast<std::uint32_t>(width));
    putUint32(header, static_cast<std::uint32_t>(height));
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

bool usable(int width, int height, int stride) {
    return width > 0 && height > 0 && width <= (1 << 24) && stride >= width * 4;
}

} // namespace

struct PngBandEncoder::State {
    int width;
    int height;
    bool opaque;
    std::size_t scanlineSize;
    std::size_t batchRows;
    std::vector<unsigned char> batch;
    std::size_t pending = 0; // scanlines in the batch
    int rowsTaken = 0;
    bool failed = false;
    ZlibStream stream;

    State(int width, int height, bool opaque)
        : width(width), height(height), opaque(opaque),
          scanlineSize(1 + static_cast<std::size_t>(width) * (opaque ? 3 : 4)),
          // Batches of about 64 kB: big enough that the compressor runs long, small enough to stay in
          // cache.
          batchRows(std::max<std::size_t>(1, (64 * 1024) / scanlineSize)), batch(batchRows * scanlineSize) {}
};

PngBandEncoder::PngBandEncoder(int width, int height, bool opaque) {
    if (usable(width, height, width * 4)) {
        state_ = std::make_unique<State>(width, height, opaque);
    }
}

PngBandEncoder::PngBandEncoder(PngBandEncoder&&) noexcept = default;
PngBandEncoder& PngBandEncoder::operator=(PngBandEncoder&&) noexcept = default;
PngBandEncoder::~PngBandEncoder() = default;

bool PngBandEncoder::add(const PremultipliedArgbImage& rows) {
    if (!state_ || state_->failed) {
        return false;
    }
    State& state = *state_;
    if (rows.data == nullptr || rows.width != state.width || rows.height < 0 ||
        rows.stride < rows.width * 4 || rows.height > state.height - state.rowsTaken ||
        (state.opaque && !isOpaque(rows))) {
        state.failed = true;
        return false;
    }
    return take(rows);
}

// Rows already checked.
bool PngBandEncoder::take(const PremultipliedArgbImage& rows) {
    State& state = *state_;
    for (int y = 0; y < rows.height; ++y) {
        fillScanline(rows.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(rows.stride),
                     rows.width, state.opaque, state.batch.data() + state.pending * state.scanlineSize);
        ++state.pending;
        ++state.rowsTaken;
        const bool last = state.rowsTaken == state.height;
        if (state.pending == state.batchRows || last) {
            if (!state.stream.add(state.batch.data(), state.pending * state.scanlineSize, last)) {
                state.failed = true;
                return false;
            }
            state.pending = 0;
        }
    }
    return true;
}

std::optional<Bytes> PngBandEncoder::finish() && {
    const std::unique_ptr<State> state = std::move(state_);
    if (!state || state->failed || state->rowsTaken != state->height) {
        return std::nullopt;
    }
    return pngFile(state->width, state->height, state->opaque, std::move(state->stream).finished());
}

std::optional<Bytes> encodePng(const PremultipliedArgbImage& image) {
    if (image.data == nullptr || !usable(image.width, image.height, image.stride)) {
        return std::nullopt;
    }
    PngBandEncoder encoder(image.width, image.height, isOpaque(image));
    if (!encoder.state_ || !encoder.take(image)) {
        return std::nullopt;
    }
    return std::move(encoder).finish();
}

} // namespace render
