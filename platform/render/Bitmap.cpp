#include "platform/render/Bitmap.h"

#include "platform/render/Canvas.h"
#include "platform/render/Painter.h"
#include "platform/render/PngEncoder.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace render {
namespace {

// Sums of up to 16 × 16 pixels still fit the 16-bit lanes drawReduced adds them in.
constexpr int maxReduction = 16;

std::uint32_t loadPixel(const unsigned char* at) {
    std::uint32_t pixel;
    std::memcpy(&pixel, at, sizeof pixel);
    return pixel;
}

void storePixel(unsigned char* at, std::uint32_t pixel) {
    std::memcpy(at, &pixel, sizeof pixel);
}

// Colour channels interleaved with gaps: blue and red, or (shifted down by 8) green and alpha, each in
// the low byte of a 16-bit lane, so two channels are added or scaled in one operation.
constexpr std::uint32_t kLanes = 0x00FF00FF;

// `over` drawn over `under`, both premultiplied: under × (255 − α) / 255 + over, rounded.
std::uint32_t composite(std::uint32_t over, std::uint32_t under) {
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
        return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
    };
    return over + (scaled(under & kLanes) | (scaled((under >> 8) & kLanes) << 8));
}

} // namespace

Bitmap::Bitmap(unsigned char* pixels, std::size_t bytes, int width, int height)
    : pixels_(pixels), bytes_(bytes), width_(width), height_(height) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), bytes_(std::exchange(other.bytes_, 0)),
      width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        Bitmap gone(std::move(*this));
        pixels_ = std::exchange(other.pixels_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

Bitmap::~Bitmap() {
    if (pixels_ != nullptr) {
        munmap(pixels_, bytes_);
    }
}

std::optional<Bitmap> Bitmap::blank(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxImagePixelsPerSide || height > maxImagePixelsPerSide) {
        return std::nullopt;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    // Backed at once, in one call, rather than page by page as painting reaches each page: a fault a
    // page saved, and no page read before it is written (an edge pixel blended over what is there),
    // which the kernel maps to its shared zero page and must swap on the write, flushing every core's
    // address cache in a threaded process. Measured on a gallery run: 19 ms of system time down to 15,
    // where leaving pages to be read first had cost 15 ms more.
    void* pixels =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pixels == MAP_FAILED) {
        return std::nullopt;
    }
    return Bitmap(static_cast<unsigned char*>(pixels), bytes, width, height);
}

std::optional<Bitmap> Bitmap::painted(const swiftui::DisplayList& list, double scale, std::string& problem) {
    const std::optional<PixelSize> size = imagePixels(list.size, scale, problem);
    if (!size) {
        return std::nullopt;
    }
    std::optional<Bitmap> bitmap = blank(size->width, size->height);
    if (!bitmap || cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size->width) != size->width * 4) {
        problem = "cannot allocate an image of " + std::to_string(size->width) + " × " +
                  std::to_string(size->height) + " pixels";
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        bitmap->pixels_, CAIRO_FORMAT_ARGB32, size->width, size->height, size->width * 4);
    const cairo_status_t status = paintSurface(surface, list, scale);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cannot paint the image: ") + cairo_status_to_string(status);
        return std::nullopt;
    }
    return bitmap;
}

std::optional<Bitmap> Bitmap::paintedBand(const swiftui::DisplayList& list, double scale, int firstRow,
                                          int rows, std::string& problem) {
    const std::optional<PixelSize> size = imagePixels(list.size, scale, problem);
    if (!size) {
        return std::nullopt;
    }
    if (rows <= 0) {
        problem = "a band of " + std::to_string(rows) + " rows is empty";
        return std::nullopt;
    }
    std::optional<Bitmap> bitmap = blank(size->width, rows);
    if (!bitmap) {
        problem = "cannot allocate an image of " + std::to_string(size->width) + " × " +
                  std::to_string(rows) + " pixels";
        return std::nullopt;
    }
    if (!bitmap->paintBand(list, scale, firstRow, problem)) {
        return std::nullopt;
    }
    return bitmap;
}

bool Bitmap::paintBand(const swiftui::DisplayList& list, double scale, int firstRow, std::string& problem) {
    const std::optional<PixelSize> size = imagePixels(list.size, scale, problem);
    if (!size) {
        return false;
    }
    const int rows = height_;
    if (firstRow < 0 || rows <= 0 || firstRow > size->height - rows) {
        problem = "rows " + std::to_string(firstRow) + " to " + std::to_string(firstRow + rows) +
                  " are not all in an image " + std::to_string(size->height) + " pixels high";
        return false;
    }
    if (pixels_ == nullptr || width_ != size->width ||
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size->width) != size->width * 4) {
        problem = "cannot paint rows " + std::to_string(size->width) + " pixels wide into a band " +
                  std::to_string(width_) + " pixels wide";
        return false;
    }
    clearRows(0, rows);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels_, CAIRO_FORMAT_ARGB32, size->width, rows, size->width * 4);
    cairo_t* cr = cairo_create(surface);
    // Whole pixels up, so every edge falls on the band's pixels as it falls on the whole image's.
    cairo_translate(cr, 0, -firstRow);
    cairo_scale(cr, scale, scale);
    paintDisplayList(cr, list, swiftui::Rect{0, firstRow / scale, list.size.width, rows / scale});
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cannot paint the image: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool Bitmap::setHeight(int rows) {
    if (pixels_ == nullptr || rows <= 0 ||
        static_cast<std::size_t>(rows) > bytes_ / (static_cast<std::size_t>(width_) * 4)) {
        return false;
    }
    height_ = rows;
    return true;
}

unsigned char* Bitmap::row(int y) const {
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    return loadPixel(row(y) + static_cast<std::size_t>(x) * 4);
}

void Bitmap::clearRows(int first, int count) {
    const int begin = std::clamp(first, 0, height_);
    const int end =
        static_cast<int>(std::clamp(static_cast<long long>(first) + std::max(count, 0),
                                    static_cast<long long>(begin), static_cast<long long>(height_)));
    if (pixels_ != nullptr && end > begin) {
        std::memset(row(begin), 0,
                    static_cast<std::size_t>(end - begin) * static_cast<std::size_t>(width_) * 4);
    }
}

void Bitmap::drawReduced(const Bitmap& source, int factor, int x, int y) {
    if (factor < 1 || factor > maxReduction || source.pixels_ == nullptr || pixels_ == nullptr) {
        return;
    }
    const int width = (source.width_ + factor - 1) / factor;
    const int height = (source.height_ + factor - 1) / factor;
    const int firstX = std::max(0, -x);
    const int endX = std::min(width, width_ - x);
    const int firstY = std::max(0, -y);
    const int endY = std::min(height, height_ - y);
    // Dividing by the block's area as a multiplication: exact for every sum the lanes can hold.
    const std::uint64_t area = static_cast<std::uint64_t>(factor) * static_cast<std::uint64_t>(factor);
    const std::uint64_t reciprocal = (std::uint64_t{1} << 32) / area + 1;
    const auto average = [area, reciprocal](std::uint32_t sum) {
        return static_cast<std::uint32_t>(((sum + area / 2) * reciprocal) >> 32);
    };
    for (int row = firstY; row < endY; ++row) {
        const int sourceTop = row * factor;
        const int sourceEnd = std::min(sourceTop + factor, source.height_);
        unsigned char* target = this->row(y + row);
        int column = firstX;
        if (factor == 1) {
            // Drawn as it is (the contact sheet's tiles, already reduced): each pixel over what is there.
            const unsigned char* from = source.row(sourceTop);
            for (; column < endX; ++column) {
                unsigned char* out = target + static_cast<std::size_t>(x + column) * 4;
                storePixel(out,
                           composite(loadPixel(from + static_cast<std::size_t>(column) * 4), loadPixel(out)));
            }
        } else if (factor == 2 && sourceEnd - sourceTop == 2) {
            // The gallery's case, taken two rows at a time: every lane sum is at most 4 × 255, so adding
            // the rounding and shifting the whole word leaves each average in its lane's low byte.
            const unsigned char* upper = source.row(sourceTop);
            const unsigned char* lower = source.row(sourceTop + 1);
            for (const int whole = std::min(endX, source.width_ / 2); column < whole; ++column) {
                const std::size_t at = static_cast<std::size_t>(column) * 8;
                const std::uint32_t a = loadPixel(upper + at);
                const std::uint32_t b = loadPixel(upper + at + 4);
                const std::uint32_t c = loadPixel(lower + at);
                const std::uint32_t d = loadPixel(lower + at + 4);
                const std::uint32_t blueRed = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes);
                const std::uint32_t greenAlpha =
                    ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes);
                const std::uint32_t reduced = (((blueRed + 0x00020002) >> 2) & kLanes) |
                                              ((((greenAlpha + 0x00020002) >> 2) & kLanes) << 8);
                unsigned char* out = target + static_cast<std::size_t>(x + column) * 4;
                storePixel(out, composite(reduced, loadPixel(out)));
            }
        }
        for (; column < endX; ++column) {
            const int sourceLeft = column * factor;
            const int sourceRight = std::min(sourceLeft + factor, source.width_);
            std::uint32_t blueRed = 0;
            std::uint32_t greenAlpha = 0;
            for (int sy = sourceTop; sy < sourceEnd; ++sy) {
                const unsigned char* from = source.row(sy);
                for (int sx = sourceLeft; sx < sourceRight; ++sx) {
                    const std::uint32_t pixel = loadPixel(from + static_cast<std::size_t>(sx) * 4);
                    blueRed += pixel & kLanes;
                    greenAlpha += (pixel >> 8) & kLanes;
                }
            }
            const std::uint32_t reduced = average(blueRed & 0xFFFF) | average(blueRed >> 16) << 16 |
                                          average(greenAlpha & 0xFFFF) << 8 | average(greenAlpha >> 16) << 24;
            unsigned char* at = target + static_cast<std::size_t>(x + column) * 4;
            storePixel(at, composite(reduced, loadPixel(at)));
        }
    }
}

std::optional<Bytes> Bitmap::takePng() && {
    const Bitmap spent(std::move(*this));
    if (spent.pixels_ == nullptr) {
        return std::nullopt;
    }
    return encodePng({spent.pixels_, spent.width_, spent.height_, spent.width_ * 4});
}

} // namespace render
