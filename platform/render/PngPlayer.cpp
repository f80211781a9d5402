#include "platform/render/Bitmap.h"
#include "platform/render/Canvas.h"
#include "platform/render/FileOutput.h"
#include "platform/render/Players.h"

#include <algorithm>
#include <string>
#include <utility>

namespace render {
namespace {

std::optional<Bytes> renderPng(const swiftui::DisplayList& list, double scale, std::string& problem) {
    std::optional<Bitmap> bitmap = Bitmap::painted(list, scale, problem);
    if (!bitmap) {
        return std::nullopt;
    }
    std::optional<Bytes> png = std::move(*bitmap).takePng();
    if (!png) {
        problem = "cannot encode the image";
    }
    return png;
}

std::optional<Bytes> bandedPng(const swiftui::DisplayList& list, double scale, int bandRows,
                               const std::function<void(Bitmap& band, int firstRow)>& drawOver,
                               std::string& problem) {
    const std::optional<PixelSize> size = imagePixels(list.size, scale, problem);
    if (!size) {
        return std::nullopt;
    }
    const int rows = std::clamp(bandRows, 1, size->height);
    // One band's memory for every band of the image, painted over again each time.
    std::optional<Bitmap> band = Bitmap::blank(size->width, rows);
    if (!band) {
        problem = "cannot allocate an image of " + std::to_string(size->width) + " × " +
                  std::to_string(rows) + " pixels";
        return std::nullopt;
    }
    for (const bool opaque : {true, false}) {
        PngBandEncoder encoder(size->width, size->height, opaque);
        bool encoded = true;
        for (int first = 0; encoded && first < size->height; first += rows) {
            if (!band->setHeight(std::min(rows, size->height - first)) ||
                !band->paintBand(list, scale, first, problem)) {
                return std::nullopt;
            }
            drawOver(*band, first);
            encoded = encoder.add(band->view());
        }
        if (std::optional<Bytes> png = encoded ? std::move(encoder).finish() : std::nullopt) {
            return png;
        }
    }
    problem = "cannot encode the image";
    return std::nullopt;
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

WriteResult writePngInBands(const swiftui::DisplayList& list, double scale, int bandRows,
                            const std::function<void(Bitmap& band, int firstRow)>& drawOver,
                            const std::string& path) {
    std::string problem;
    const std::optional<Bytes> png = bandedPng(list, scale, bandRows, drawOver, problem);
    if (!png) {
        return WriteResult::failure("cannot render " + path + ": " + problem);
    }
    return writeFileAtomically(path, *png);
}

WriteResult writePng(Bitmap bitmap, const std::string& path) {
    const std::optional<Bytes> png = std::move(bitmap).takePng();
    if (!png) {
        return WriteResult::failure("cannot render " + path + ": cannot encode the image");
    }
    return writeFileAtomically(path, *png);
}

} // namespace render
