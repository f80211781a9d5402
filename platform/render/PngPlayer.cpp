#include "platform/render/Canvas.h"
#include "platform/render/FileOutput.h"
#include "platform/render/Painter.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"

#include <cairo.h>

namespace render {
namespace {

std::optional<Bytes> renderPng(const swiftui::DisplayList& list, double scale, std::string& problem) {
    const std::optional<PixelSize> pixels = imagePixels(list.size, scale, problem);
    if (!pixels) {
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels->width, pixels->height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    paintDisplayList(cr, list);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    std::optional<Bytes> png;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        png = encodePng({cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                         cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)});
    }
    if (!png) {
        problem =
            std::string("cannot paint the image: ") + cairo_status_to_string(cairo_surface_status(surface));
    }
    cairo_surface_destroy(surface);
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
