#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/Color.h"
#include "platform/swiftui/Font.h"
#include "platform/swiftui/LayoutDirection.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <optional>

namespace swiftui {

// The values a view inherits from its ancestors. The host fills in the family and the clock; the text
// settings are set by the modifiers (font, foregroundStyle, …) and apply to every text inside.
struct Environment {
    widgetkit::WidgetFamily widgetFamily = widgetkit::WidgetFamily::systemSmall;
    foundation::Date now; // what relative date texts count from
    LayoutDirection layoutDirection = LayoutDirection::leftToRight;

    Font font = Font::system(13);
    Color foregroundStyle{0, 0, 0, 1}; // the primary colour on a light background
    double tracking = 0;
    bool monospacedDigit = false;
    int lineLimit = 0;             // 0: no limit
    double minimumScaleFactor = 1; // 1: never shrink
    std::optional<Color> tint;     // the fill of progress bars; the accent colour when absent
};

} // namespace swiftui
