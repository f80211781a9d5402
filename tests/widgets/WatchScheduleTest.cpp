#include "platform/widgetkit/host/WatchSchedule.h"

#include "platform/foundation/ISO8601.h"
#include "platform/widgetkit/host/WidgetEntries.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace widgetkit::host {
namespace {

using foundation::Date;

Date at(const char* text) {
    return *foundation::dateFromInternetDateTime(text);
}

const Date kNow = at("2026-10-15T09:30:00.000Z");

WidgetTimeline timeline(std::vector<Date> dates, TimelineReloadPolicy policy) {
    WidgetTimeline result{{}, policy};
    for (const Date date : dates) {
        result.entries.push_back({date, swiftui::View()});
    }
    return result;
}

TEST(WatchSchedule, ReloadFollowsThePolicyButNeverWithinAMinute) {
    struct Case {
        const char* name;
        WidgetTimeline timeline;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {"after, fifteen minutes on",
         timeline({kNow}, TimelineReloadPolicy::after(at("2026-10-15T09:45:00.000Z"))),
         at("2026-10-15T09:45:00.000Z")},
        {"after, a date already past",
         timeline({kNow}, TimelineReloadPolicy::after(at("2026-10-15T09:00:00.000Z"))),
         at("2026-10-15T09:31:00.000Z")},
        {"at end, the last entry",
         timeline({kNow, at("2026-10-15T11:00:00.000Z")}, TimelineReloadPolicy::atEnd()),
         at("2026-10-15T11:00:00.000Z")},
        {"at end, entries all past",
         timeline({at("2026-10-15T08:00:00.000Z")}, TimelineReloadPolicy::atEnd()),
         at("2026-10-15T09:31:00.000Z")},
        {"at end, no entries", timeline({}, TimelineReloadPolicy::atEnd()), at("2026-10-15T09:31:00.000Z")},
        {"never", timeline({kNow}, TimelineReloadPolicy::never()), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reloadDate(c.timeline, kNow), c.expected) << c.name;
    }
}

TEST(WatchSchedule, EntriesShowFromTheirDate) {
    const WidgetTimeline three = timeline(
        {at("2026-10-15T09:00:00.000Z"), at("2026-10-15T10:00:00.000Z"), at("2026-10-15T11:00:00.000Z")},
        TimelineReloadPolicy::atEnd());
    EXPECT_EQ(currentEntryIndex(three, at("2026-10-15T08:00:00.000Z")), 0U); // nothing yet: the first
    EXPECT_EQ(currentEntryIndex(three, at("2026-10-15T10:00:00.000Z")), 1U);
    EXPECT_EQ(currentEntryIndex(three, at("2026-10-15T12:00:00.000Z")), 2U);
    EXPECT_EQ(currentEntryIndex(timeline({}, TimelineReloadPolicy::never()), kNow), std::nullopt);

    EXPECT_EQ(nextEntryDate(three, at("2026-10-15T09:30:00.000Z")), at("2026-10-15T10:00:00.000Z"));
    EXPECT_EQ(nextEntryDate(three, at("2026-10-15T11:00:00.000Z")), std::nullopt);
}

swiftui::DisplayList textsSince(std::vector<std::optional<Date>> dates) {
    swiftui::DisplayList list{{364, 170}, {}};
    for (const auto& date : dates) {
        list.commands.emplace_back(swiftui::TextRun{{0, 0, 10, 10}, "text", {}, date});
    }
    list.commands.emplace_back(swiftui::FillRect{{0, 0, 10, 10}, {}});
    return list;
}

TEST(WatchSchedule, ElapsedTimeRedrawsWhenItsTextChanges) {
    struct Case {
        const char* name;
        std::vector<std::optional<Date>> since;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {"no elapsed text", {std::nullopt}, std::nullopt},
        {"2 hr, 5 min: at the minute's turn",
         {at("2026-10-15T07:24:50.000Z")},
         at("2026-10-15T09:30:50.000Z")},
        {"0 sec: a second on", {kNow}, at("2026-10-15T09:30:01.000Z")},
        {"10 min becomes 10 min, 1 sec", {at("2026-10-15T09:20:00.000Z")}, at("2026-10-15T09:30:01.000Z")},
        {"5 min, 3 sec, between seconds", {at("2026-10-15T09:24:56.500Z")}, at("2026-10-15T09:30:00.500Z")},
        {"3 days, 4 hr: at the hour's turn",
         {at("2026-10-12T05:10:00.000Z")},
         at("2026-10-15T10:10:00.000Z")},
        {"the earliest of two",
         {at("2026-10-15T08:29:30.000Z"), at("2026-10-15T08:29:15.000Z")},
         at("2026-10-15T09:30:15.000Z")},
        {"a date still to come", {at("2026-10-15T12:00:00.000Z")}, at("2026-10-15T09:31:00.000Z")},
        {"the far past", {Date::fromMillisecondsSince1970(-8'000'000'000'000'000)}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Date> next = nextElapsedChange(textsSince(c.since), kNow);
        if (c.expected) {
            EXPECT_EQ(next, c.expected) << c.name;
        } else if (c.since.front()) {
            // Precision runs out so far back, where the text counts days; what matters is that the
            // redraw lies ahead, within a day.
            ASSERT_TRUE(next) << c.name;
            EXPECT_GT(*next, kNow) << c.name;
            EXPECT_LE(next->timeIntervalSince(kNow), 86400.001) << c.name;
        } else {
            EXPECT_EQ(next, std::nullopt) << c.name;
        }
    }
}

} // namespace
} // namespace widgetkit::host
