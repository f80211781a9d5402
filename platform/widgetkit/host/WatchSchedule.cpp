#include "platform/widgetkit/host/WatchSchedule.h"

#include <algorithm>
#include <cmath>

namespace widgetkit::host {

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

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
        if (text == nullptr || !text->elapsedSince) {
            continue;
        }
        const foundation::Date since = *text->elapsedSince;
        const double elapsed = now.timeIntervalSince(since);
        // A date still to come counts down; a minute from now is near enough for it.
        foundation::Date change = now.addingTimeInterval(kMinute);
        if (elapsed >= 0) {
            change = since.addingTimeInterval((std::floor(elapsed / kMinute) + 1) * kMinute);
        }
        // Far-off dates lose precision in the sum; never schedule a change that is already past.
        if (change <= now) {
            change = now.addingTimeInterval(kMinute);
        }
        next = earliest(next, change);
    }
    return next;
}

std::optional<foundation::Date> nextElapsedTextChange(const swiftui::DisplayList& list,
                                                      foundation::Date now) {
    std::optional<foundation::Date> next;
    for (const swiftui::DisplayCommand& command : list.commands) {
        const auto* text = std::get_if<swiftui::TextRun>(&command);
        if (text == nullptr || !text->elapsedSince) {
            continue;
        }
        const foundation::Date since = *text->elapsedSince;
        const double elapsed = std::fabs(now.timeIntervalSince(since));
        const double step = elapsed < kHour ? 1 : elapsed < kDay ? kMinute : kHour;
        // A date still to come counts down by the same steps; a step from now is near enough for it.
        foundation::Date change = now.addingTimeInterval(step);
        if (now >= since) {
            change = since.addingTimeInterval((std::floor(elapsed / step) + 1) * step);
        }
        if (change <= now) {
            change = now.addingTimeInterval(step);
        }
        next = earliest(next, change);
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
