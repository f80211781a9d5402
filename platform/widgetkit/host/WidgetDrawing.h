#pragma once

#include "platform/foundation/Date.h"
#include "platform/render/WriteResult.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <optional>
#include <string>
#include <string_view>

namespace widgetkit::host {

// An entry's content laid out as the host shows it in `family` at `now` (what relative times count
// from), with real text: the whole widget, background and rounded clip included. Safe on any thread.
swiftui::DisplayList drawWidget(const WidgetEntry& entry, WidgetFamily family, foundation::Date now);

enum class ImageFormat { png, svg, pdf };

// The format a file name ends in: ".png", ".svg" or ".pdf", in any case.
std::optional<ImageFormat> imageFormatOf(std::string_view path);

// Writes the list to `path` in `format`, whole or not at all; `scale` is pixels per point for PNG only.
render::WriteResult writeImage(const swiftui::DisplayList& list, ImageFormat format, double scale,
                               const std::string& path);

} // namespace widgetkit::host
