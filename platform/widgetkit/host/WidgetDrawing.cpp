#include "platform/widgetkit/host/WidgetDrawing.h"

#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"

#include <algorithm>
#include <cctype>

namespace widgetkit::host {

swiftui::DisplayList drawWidget(const WidgetEntry& entry, WidgetFamily family, foundation::Date now) {
    // Stateless: one measurer serves every thread, each with its own text set-up behind it.
    static const render::PangoTextMeasurer measurer;
    return renderWidget(entry.content, family, now, measurer);
}

std::optional<ImageFormat> imageFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string ending(path.substr(dot + 1));
    std::ranges::transform(ending, ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == "png") {
        return ImageFormat::png;
    }
    if (ending == "svg") {
        return ImageFormat::svg;
    }
    if (ending == "pdf") {
        return ImageFormat::pdf;
    }
    return std::nullopt;
}

render::WriteResult writeImage(const swiftui::DisplayList& list, ImageFormat format, double scale,
                               const std::string& path) {
    switch (format) {
    case ImageFormat::svg:
        return render::writeSvg(list, path);
    case ImageFormat::pdf:
        return render::writePdf(list, path);
    case ImageFormat::png:
        break;
    }
    return render::writePng(list, scale, path);
}

} // namespace widgetkit::host
