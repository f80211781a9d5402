#include "tests/render/support/PngImage.h"

#include <cairo.h>
#include <cstring>
#include <fstream>
#include <iterator>

namespace render::testing {
namespace {

struct Reader {
    const Bytes* bytes;
    std::size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<Reader*>(closure);
    if (reader->bytes->size() - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<DecodedImage> decodePng(const Bytes& png) {
    Reader reader{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    std::optional<DecodedImage> image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* argb =
            cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32
                ? cairo_surface_reference(surface)
                : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                             cairo_image_surface_get_height(surface));
        if (argb != surface) { // an RGB24 image: paint it onto an ARGB32 one so every pixel reads alike
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_surface_flush(argb);
        DecodedImage decoded;
        decoded.width = cairo_image_surface_get_width(argb);
        decoded.height = cairo_image_surface_get_height(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        decoded.pixels.resize(static_cast<std::size_t>(decoded.width) *
                              static_cast<std::size_t>(decoded.height));
        for (int y = 0; y < decoded.height; ++y) {
            std::memcpy(decoded.pixels.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded.width),
                        data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                        static_cast<std::size_t>(decoded.width) * 4);
        }
        cairo_surface_destroy(argb);
        image = std::move(decoded);
    }
    cairo_surface_destroy(surface);
    return image;
}

std::optional<DecodedImage> readPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodePng(bytes);
}

} // namespace render::testing
