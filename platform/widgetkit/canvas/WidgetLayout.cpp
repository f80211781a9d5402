#include "platform/widgetkit/canvas/WidgetLayout.h"

#include "platform/swiftui/LayoutDirection.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"

#include <iterator>
#include <utility>

namespace widgetkit {

namespace {

// The host's background when the content sets none: the light system background.
constexpr swiftui::Color kDefaultBackground{1, 1, 1, 1};

swiftui::Environment widgetEnvironment(WidgetFamily family, foundation::Date now) {
    swiftui::Environment environment;
    environment.widgetFamily = family;
    environment.now = now;
    environment.layoutDirection = swiftui::userLayoutDirection();
    return environment;
}

} // namespace

WidgetLayout::WidgetLayout(const swiftui::View& content, WidgetFamily family, foundation::Date now,
                           const swiftui::TextMeasurer& measurer, swiftui::RetainedLayout::Tree tree)
    : family_(family),
      content_(content, WidgetMetrics::contentFrame(family), widgetEnvironment(family, now), measurer, tree) {
    frameContent();
}

bool WidgetLayout::retime(foundation::Date now) {
    if (!content_.retime(now)) {
        return false;
    }
    frameContent();
    return true;
}

swiftui::LayoutResult WidgetLayout::takeResult() && {
    swiftui::LayoutResult result = std::move(content_).takeResult();
    result.displayList = std::move(list_);
    return result;
}

// The content's commands are moved, not copied: the content's own list is made anew at each retime.
void WidgetLayout::frameContent() {
    const swiftui::Rect bounds = WidgetMetrics::bounds(family_);
    const swiftui::Color background = content_.result().containerBackground.value_or(kDefaultBackground);
    swiftui::DisplayList content = content_.takeDisplayList();
    swiftui::DisplayList& list = list_;
    list.size = bounds.size();
    list.commands.clear();
    list.commands.reserve(content.commands.size() + 3);
    list.commands.emplace_back(swiftui::PushClip{bounds, WidgetMetrics::cornerRadius});
    list.commands.emplace_back(swiftui::FillRoundedRect{bounds, WidgetMetrics::cornerRadius, background});
    list.commands.insert(list.commands.end(), std::make_move_iterator(content.commands.begin()),
                         std::make_move_iterator(content.commands.end()));
    list.commands.emplace_back(swiftui::PopClip{});
}

} // namespace widgetkit
