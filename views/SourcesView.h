#pragma once

#include "platform/swiftui/View.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "timeline/Entry.h"

#include <optional>

namespace tessaro {

// The Sources widget: the biggest bills by source, three rows (eight and the footer in the large size),
// each bar measured against the first source.
struct SourcesView : swiftui::Modifiers<SourcesView> {
    Entry entry;
    std::optional<widgetkit::WidgetFamily> size;

    explicit SourcesView(Entry entry, std::optional<widgetkit::WidgetFamily> size = std::nullopt)
        : entry(std::move(entry)), size(size) {}
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
