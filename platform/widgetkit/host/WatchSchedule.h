#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <optional>

namespace widgetkit::host {

// When a live host asks a widget's provider again. A policy may ask for less than this (a date already
// past, or entries that all lie behind); the host then waits this long, as the platform's host budgets
// reloads, rather than asking in a loop.
constexpr double kMinimumReloadInterval = 60;

// The date to ask again for a timeline received at `requestedAt`: the policy's date (`after`), the last
// entry's (`atEnd`), never (`never`); at least kMinimumReloadInterval after the request.
std::optional<foundation::Date> reloadDate(const WidgetTimeline& timeline, foundation::Date requestedAt);

// The first entry after `now`, when the timeline still has one to come.
std::optional<foundation::Date> nextEntryDate(const WidgetTimeline& timeline, foundation::Date now);

// The next moment after `now` at which a text of `list` that shows elapsed time reads otherwise: a whole
// number of its smallest unit after the date it counts from ("5 min, 3 sec" becomes "5 min, 4 sec" a
// second on, "2 hr, 5 min" becomes "2 hr, 6 min" at the minute's turn). Nothing when the list shows no
// elapsed time.
std::optional<foundation::Date> nextElapsedChange(const swiftui::DisplayList& list, foundation::Date now);

// The earlier of two optional dates.
std::optional<foundation::Date> earliest(std::optional<foundation::Date> a,
                                         std::optional<foundation::Date> b);

} // namespace widgetkit::host
