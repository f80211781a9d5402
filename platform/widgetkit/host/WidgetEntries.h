#pragma once

#include "platform/foundation/Date.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <optional>

namespace widgetkit::host {

// Which of the provider's answers a widget is drawn from.
enum class EntrySource {
    timeline,    // the current entry of a fresh timeline: what a placed widget shows
    gallery,     // a snapshot for the widget gallery
    placeholder, // the placeholder shown while there is no content yet
};

// Asks the widget's provider once, as the host does for a widget in `family`.
WidgetEntry requestEntry(const WidgetConfiguration& widget, WidgetFamily family, EntrySource source);

// The index of the entry a timeline shows at `now`: the last one whose date has come, or the first when
// none has yet (a host shows something rather than nothing). Nothing when the timeline is empty.
std::optional<std::size_t> currentEntryIndex(const WidgetTimeline& timeline, foundation::Date now);

} // namespace widgetkit::host
