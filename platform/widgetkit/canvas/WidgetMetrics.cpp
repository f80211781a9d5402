#include "platform/widgetkit/canvas/WidgetMetrics.h"

namespace widgetkit {

swiftui::Size WidgetMetrics::size(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        return {170, 170};
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 382};
    }
    return {170, 170};
}

swiftui::Rect WidgetMetrics::bounds(WidgetFamily family) {
    const swiftui::Size whole = size(family);
    return {0, 0, whole.width, whole.height};
}

swiftui::Rect WidgetMetrics::contentFrame(WidgetFamily family) {
    const swiftui::Size whole = size(family);
    return {contentMargin, contentMargin, whole.width - 2 * contentMargin, whole.height - 2 * contentMargin};
}

} // namespace widgetkit
