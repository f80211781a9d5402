#include "platform/widgetkit/canvas/WidgetCanvas.h"

#include "platform/widgetkit/canvas/WidgetLayout.h"

#include <utility>

namespace widgetkit {

swiftui::LayoutResult layoutWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                   const swiftui::TextMeasurer& measurer) {
    return WidgetLayout(content, family, now, measurer).takeResult();
}

swiftui::DisplayList renderWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                  const swiftui::TextMeasurer& measurer) {
    return layoutWidget(content, family, now, measurer).displayList;
}

} // namespace widgetkit
