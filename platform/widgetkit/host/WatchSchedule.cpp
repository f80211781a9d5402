#include "platform/widgetkit/host/WatchSchedule.h"

#include "platform/foundation/ElapsedTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace widgetkit::host {

namespace {

constexpr double kMinute = 60;
// The units an elapsed-time text can end in, smallest first: it changes only when a whole one of the
// smallest unit it shows has passed ("5 min, 3 sec" each second, "2 hr, 5 min" each minute).
constexpr std::array<double, 4> kUnits{1, 60, 3600, 86400};

// The first moment after `now` at which the elapsed-time text counted from `since` reads otherwise:
// the first boundary of a unit at which the text, written then, differs from the text now.
foundation::Date nextTextChange(foundation::Date since, foundation::Date now) {
    const double elapsed = now.timeIntervalSince(since);
    // A date still to come counts down; a minute from now is near enough for it.
    if (elapsed < 0) {
        return now.addingTimeInterval(kMinute);
    }
    // Compared by what the texts count rather than formatted: a live host asks every second.
    const foundation::ElapsedParts shown = foundation::elapsedTimeParts(since, now);
    for (const double unit : kUnits) {
        const foundation::Date change = since.addingTimeInterval((std::floor(elapsed / unit) + 1) * unit);
        // Far-off dates lose precision in the sum; never schedule a change that is already past.
        if (change > now && foundation::elapsedTimeParts(since, change) != shown) {
            return change;
        }
    }
    return now.addingTimeInterval(kMinute);
}

} // namespace

std::optional<foundation::Date> reloadDate(const WidgetTimeline& timeline, foundation::Date requestedAt) {
    const foundation::Date soonest = requestedAt.addingTimeInterval(kMinimumReloadInterval);
    switch (timeline.policy.kind()) {
    case TimelineReloadPolicy::Kind::never:
        return std::nullopt;
    case TimelineReloadPolicy::Kind::after:
        return std::max(*timeline.policy.date(), soonest);
    case TimelineReloadPolicy::Kind::atEnd:
        break;
    }
    if (timeline.entries.empty()) {
        return soonest;
    }
    return std::max(timeline.entries.back().date, soonest);
}

std::optional<foundation::Date> nextEntryDate(const WidgetTimeline& timeline, foundation::Date now) {
    std::optional<foundation::Date> next;
    for (const WidgetEntry& entry : timeline.entries) {
        if (entry.date > now) {
            next = earliest(next, entry.date);
        }
    }
    return next;
}

std::optional<foundation::Date> nextElapsedChange(const swiftui::DisplayList& list, foundation::Date now) {
    std::optional<foundation::Date> next;
    for (const swiftui::DisplayCommand& command : list.commands) {
        const auto* text = std::get_if<swiftui::TextRun>(&command);
        if (text != nullptr && text->elapsedSince) {
            next = earliest(next, nextTextChange(*text->elapsedSince, now));
        }
    }
    return next;
}

std::optional<foundation::Date> earliest(std::optional<foundation::Date> a,
                                         std::optional<foundation::Date> b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::min(*a, *b);
}

} // namespace widgetkit::host
