#include "platform/widgetkit/host/WidgetEntries.h"

#include "platform/widgetkit/host/RequestOptions.h"

#include <stdexcept>

namespace widgetkit::host {

WidgetEntry requestEntry(const WidgetConfiguration& widget, WidgetFamily family, EntrySource source) {
    switch (source) {
    case EntrySource::placeholder:
        return widget.placeholder(requestContext(family, Presentation::widget));
    case EntrySource::gallery:
        return widget.snapshot(requestContext(family, Presentation::gallery));
    case EntrySource::timeline:
        break;
    }
    WidgetTimeline timeline = widget.timeline(requestContext(family, Presentation::widget));
    const std::optional<std::size_t> current = currentEntryIndex(timeline, foundation::Date::now());
    if (!current) {
        throw std::runtime_error("the timeline of " + widget.kind() + " has no entries");
    }
    return std::move(timeline.entries[*current]);
}

std::optional<std::size_t> currentEntryIndex(const WidgetTimeline& timeline, foundation::Date now) {
    if (timeline.entries.empty()) {
        return std::nullopt;
    }
    std::size_t current = 0;
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        if (timeline.entries[i].date <= now) {
            current = i;
        }
    }
    return current;
}

} // namespace widgetkit::host
