#include "platform/render/CoveredPixels.h"

#include "platform/render/Canvas.h"
#include "platform/render/Painter.h"

#include <cairo.h>
#include <string>

namespace render {

namespace {

struct Run {
    int start;
    int end;
    bool operator==(const Run&) const = default;
};

} // namespace

std::vector<PixelRect> coveredPixels(const swiftui::DisplayList& list, double scale, Coverage least) {
    // Alpha out of 255: 128 and up is at least half covered.
    const unsigned char threshold = least == Coverage::half ? 128 : 1;
    std::vector<PixelRect> rects;
    std::string problem;
    const std::optional<PixelSize> pixels =
        canvasProblem(list.size) ? std::nullopt : imagePixels(list.size, scale, problem);
    if (!pixels) {
        return rects;
    }
    const int width = pixels->width;
    const int height = pixels->height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (paintSurface(surface, list, scale) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return rects;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    std::vector<Run> band;     // the runs of the band being built
    std::size_t bandFirst = 0; // its first rectangle in `rects`
    std::vector<Run> row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        const unsigned char* line = data + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width;) {
            if (line[x] < threshold) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && line[x] >= threshold) {
                ++x;
            }
            row.push_back({start, x});
        }
        if (!row.empty() && row == band && bandFirst < rects.size() &&
            rects[bandFirst].y + rects[bandFirst].height == y) {
            for (std::size_t i = bandFirst; i < rects.size(); ++i) {
                ++rects[i].height;
            }
            continue;
        }
        band = row;
        bandFirst = rects.size();
        for (const Run& run : row) {
            rects.push_back({run.start, y, run.end - run.start, 1});
        }
    }
    cairo_surface_destroy(surface);
    return rects;
}

} // namespace render
