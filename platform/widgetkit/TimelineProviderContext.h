#pragma once

#include "platform/swiftui/Geometry.h"
#include "platform/widgetkit/WidgetFamily.h"

namespace widgetkit {

// What the host tells a provider about the request.
struct TimelineProviderContext {
    // True when the entry is for the widget gallery, where a sample is better than an empty widget.
    bool isPreview = false;
    // The size the host renders the widget in, and that size in points.
    WidgetFamily family = WidgetFamily::systemSmall;
    swiftui::Size displaySize;
};

} // namespace widgetkit
