#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/LayoutResult.h"
#include "platform/swiftui/TextMeasurer.h"
#include "platform/swiftui/View.h"
#include "platform/widgetkit/WidgetFamily.h"

namespace widgetkit {

// A widget as the host shows it: the content laid out in the family's size, inside the margins, on
// its container background (white when it sets none), everything clipped to the rounded widget shape.
// The display list reads: PushClip, FillRoundedRect (the background), the content, PopClip.
swiftui::LayoutResult layoutWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                   const swiftui::TextMeasurer& measurer);

swiftui::DisplayList renderWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                  const swiftui::TextMeasurer& measurer);

} // namespace widgetkit
