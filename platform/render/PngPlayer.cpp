#include "platform/render/Bitmap.h"
#include "platform/render/FileOutput.h"
#include "platform/render/Players.h"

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

WriteResult writePng(Bitmap bitmap, const std::string& path) {
    const std::optional<Bytes> png = std::move(bitmap).takePng();
    if (!png) {
        return WriteResult::failure("cannot render " + path + ": cannot encode the image");
    }
    return writeFileAtomically(path, *png);
}

} // namespace render
