#include "platform/render/Canvas.h"
#include "platform/render/FileOutput.h"
#include "platform/render/Painter.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"

#include <cairo.h>
#include <vector>

namespace render {
namespace {

std::optional<Bytes> renderPng(const swiftui::DisplayList& list, double scale, std::string& problem) {
    const std::optional<PixelSize> pixels = imagePixels(list.size, scale, problem);
    if (!pixels) {
        return std::nullopt;
    }
    // Our own buffer, with a spare byte per row, so the encoder can build its scanlines over the pixels.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixels->width);
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels->height);
    std::vector<unsigned char> buffer(bytes + static_cast<std::size_t>(pixels->height));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(buffer.data(), CAIRO_FORMAT_ARGB32,
                                                                   pixels->width, pixels->height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paintDisplayList(cr, list);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);

    std::optional<Bytes> png;
    if (status == CAIRO_STATUS_SUCCESS && stride == pixels->width * 4) {
        png = encodePngInPlace(buffer.data(), pixels->width, pixels->height);
    } else if (status == CAIRO_STATUS_SUCCESS) {
        png = encodePng({buffer.data(), pixels->width, pixels->height, stride});
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cannot paint the image: ") + cairo_status_to_string(status);
    } else if (!png) {
        problem = "cannot encode the image";
    }
    return png;
}

} // namespace

std::optional<Bytes> pngData(const swiftui::DisplayList& list, double scale) {
    std::string problem;
    return renderPng(list, scale, problem);
}

WriteResult writePng(const swiftui::DisplayList& list, double scale, const std::string& path) {
    std::string problem;
    const std::optional<Bytes> png = renderPng(list, scale, problem);
    if (!png) {
        return WriteResult::failure("cannot render " + path + ": " + problem);
    }
    return writeFileAtomically(path, *png);
}

} // namespace render
