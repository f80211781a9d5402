#pragma once

#include "platform/swiftui/Geometry.h"
#include "platform/widgetkit/WidgetFamily.h"

namespace widgetkit {

// The host's widget sizes, in points, and the shape around the content.
struct WidgetMetrics {
    static constexpr double contentMargin = 16;
    static constexpr double cornerRadius = 20;

    // small 170 × 170, medium 364 × 170, large 364 × 382
    static swiftui::Size size(WidgetFamily family);
    // The whole widget, at the origin.
    static swiftui::Rect bounds(WidgetFamily family);
    // Where the content goes: the bounds less the margins.
    static swiftui::Rect contentFrame(WidgetFamily family);
};

} // namespace widgetkit
