#include "platform/widgetkit/canvas/WidgetCanvas.h"

#include "platform/swiftui/Layout.h"
#include "platform/swiftui/LayoutDirection.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"

#include <iterator>
#include <utility>

namespace widgetkit {

namespace {

// The host's background when the content sets none: the light system background.
constexpr swiftui::Color kDefaultBackground{1, 1, 1, 1};

} // namespace

swiftui::LayoutResult layoutWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                   const swiftui::TextMeasurer& measurer) {
    swiftui::Environment environment;
    environment.widgetFamily = family;
    environment.now = now;
    environment.layoutDirection = swiftui::userLayoutDirection();

    swiftui::LayoutResult laidOut =
        swiftui::layoutView(content, WidgetMetrics::contentFrame(family), environment, measurer);

    const swiftui::Rect bounds = WidgetMetrics::bounds(family);
    swiftui::DisplayList list;
    list.size = bounds.size();
    list.commands.reserve(laidOut.displayList.commands.size() + 3);
    list.commands.emplace_back(swiftui::PushClip{bounds, WidgetMetrics::cornerRadius});
    list.commands.emplace_back(swiftui::FillRoundedRect{
        bounds, WidgetMetrics::cornerRadius, laidOut.containerBackground.value_or(kDefaultBackground)});
    std::move(laidOut.displayList.commands.begin(), laidOut.displayList.commands.end(),
              std::back_inserter(list.commands));
    list.commands.emplace_back(swiftui::PopClip{});
    laidOut.displayList = std::move(list);
    return laidOut;
}

swiftui::DisplayList renderWidget(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                                  const swiftui::TextMeasurer& measurer) {
    return layoutWidget(content, family, now, measurer).displayList;
}

} // namespace widgetkit
