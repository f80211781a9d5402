#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/LayoutResult.h"
#include "platform/swiftui/RetainedLayout.h"
#include "platform/swiftui/TextMeasurer.h"
#include "platform/swiftui/View.h"
#include "platform/widgetkit/WidgetFamily.h"

namespace widgetkit {

// A widget laid out once for its entry and family and kept while the clock moves: a second that
// changes a footer lays out and lists again only what that text touches. `displayList()` is always
// what `renderWidget` gives for the same content, family and clock. `measurer` must outlive it.
class WidgetLayout {
public:
    WidgetLayout(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                 const swiftui::TextMeasurer& measurer,
                 swiftui::RetainedLayout::Tree tree = swiftui::RetainedLayout::Tree::kept);

    // Moves the clock; true when something drawn changed.
    bool retime(foundation::Date now);

    // PushClip, FillRoundedRect (the background), the content, PopClip.
    const swiftui::DisplayList& displayList() const { return list_; }

    // The content's laid-out tree and background with the widget's display list, for a caller done
    // with the layout.
    swiftui::LayoutResult takeResult() &&;

private:
    void frameContent();

    WidgetFamily family_;
    swiftui::RetainedLayout content_;
    swiftui::DisplayList list_; // the content on its background, clipped to the widget's shape
};

} // namespace widgetkit
