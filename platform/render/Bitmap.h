#pragma once

#include "platform/render/Bytes.h"
#include "platform/render/PngEncoder.h"
#include "platform/swiftui/DisplayList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace render {

// A painted image held in memory: premultiplied ARGB words as Cairo's ARGB32 surfaces hold them, rows
// packed. The memory comes straight from the kernel, all of it at once: already clear, and handed back
// whole when the bitmap goes.
class Bitmap {
public:
    // A transparent bitmap; nothing when the memory cannot be had or the sides are not positive.
    static std::optional<Bitmap> blank(int width, int height);

    // The list painted at `scale` pixels a point (its size in points × scale, rounded up). Nothing, with
    // why in `problem`, when the canvas or scale is unusable or Cairo fails.
    static std::optional<Bitmap> painted(const swiftui::DisplayList& list, double scale,
                                         std::string& problem);

    // Rows [firstRow, firstRow + rows) of what `painted` would give, painted alone: a band of an image
    // that is never held whole. Only the commands that reach those rows are played.
    static std::optional<Bitmap> paintedBand(const swiftui::DisplayList& list, double scale, int firstRow,
                                             int rows, std::string& problem);

    // The same band painted into this bitmap, which must be the image's width: rows [firstRow,
    // firstRow + height()), whatever it held cleared first. One bitmap can so carry every band of an
    // image, rather than each band taking its memory from the kernel and handing it back (each hand-back
    // flushes every core's address cache in a threaded process). False, with why in `problem`, where
    // paintedBand would give nothing.
    bool paintBand(const swiftui::DisplayList& list, double scale, int firstRow, std::string& problem);

    // Makes the bitmap `rows` high, within the memory it was made with (at most the height it was made
    // with); the rows it keeps hold what they held. False, and nothing changed, for any other height.
    bool setHeight(int rows);

    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t pixel(int x, int y) const;
    // The pixels, for as long as the bitmap lives.
    PremultipliedArgbImage view() const { return {pixels_, width_, height_, width_ * 4}; }

    // Makes rows [first, first + count) clear again; rows outside the bitmap are let be.
    void clearRows(int first, int count);
    // Draws `source` made `factor` times smaller (each factor × factor block of its pixels averaged, the
    // blocks past its edge counting as clear) over this bitmap, its top-left corner at pixel (x, y).
    // Whatever falls outside is cut. A factor below 1 draws nothing.
    void drawReduced(const Bitmap& source, int factor, int x, int y);

    // The bitmap as PNG (see encodePng); the bitmap is spent, its memory handed back.
    std::optional<Bytes> takePng() &&;

private:
    Bitmap(unsigned char* pixels, std::size_t bytes, int width, int height);
    unsigned char* row(int y) const;

    unsigned char* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace render
