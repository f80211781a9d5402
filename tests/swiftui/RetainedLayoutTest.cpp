// A kept layout moved through the clock is, at every step, the layout made from nothing at that clock:
// the changed text is measured again, the stacks around it share their room again, a geometry reader's
// content is built again, and nothing else is stale.
#include "platform/swiftui/RetainedLayout.h"

#include "platform/swiftui/DisplayListChange.h"
#include "platform/swiftui/Layout.h"
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/FakeTextMeasurer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace swiftui {
namespace {

const foundation::Date kUpdated = foundation::Date::fromMillisecondsSince1970(1'700'000'000'000);

foundation::Date after(double seconds) {
    return kUpdated.addingTimeInterval(seconds);
}

// A name shortened to what the elapsed time beside it leaves: as the time grows the name loses room.
View rowBesideTheTime() {
    return HStack(VerticalAlignment::center, 4,
                  {
                      Text("Anthropic and Google Cloud").lineLimit(1).accessibilityIdentifier("name"),
                      Spacer(),
                      Text(kUpdated, Text::DateStyle::relative).accessibilityIdentifier("time"),
                  });
}

// The widgets' shape: a column whose footer counts time under a row and bars that do not.
View columnWithFooter() {
    return VStack(
        HorizontalAlignment::leading, 4,
        {
            Text("SPENT IN OCTOBER").font(Font::system(9)),
            Text("$2,597").font(Font::system(30, Font::Weight::bold)).minimumScaleFactor(0.5).lineLimit(1),
            HStack({Rectangle().frame({.width = 10, .height = 20}), Rectangle().frame({.height = 12})}),
            Spacer(),
            HStack(VerticalAlignment::center, 4,
                   {Text("Sample data ·"), Text(kUpdated, Text::DateStyle::relative), Text("ago")})
                .font(Font::system(9)),
        });
}

// A text that counts time inside a geometry reader, whose own size never changes.
View timeInAGeometryReader() {
    return GeometryReader([](const GeometryProxy& geometry) -> View {
               return VStack({Text(kUpdated, Text::DateStyle::relative),
                              Rectangle().frame({.width = geometry.size.width / 2, .height = 4})});
           })
        .frame({.height = 40});
}

// Two counting texts, one wrapped in a narrow frame so that it takes more lines as it grows.
View wrappedTimes() {
    return ZStack(Alignment::topLeading,
                  {Text(kUpdated, Text::DateStyle::relative).frame({.width = 30}),
                   Text(kUpdated, Text::DateStyle::relative)
                       .frame({.maxWidth = infinity, .alignment = Alignment::bottomTrailing})});
}

struct Case {
    const char* name;
    View view;
    Size canvas;
};

// Seconds one by one, a minute, an hour and days going by, the clock set back, and before the date.
const std::vector<double> kClock{5,    6,    9,    10,     11,      59, 60,  61, 600,
                                 3599, 3600, 3661, 90'000, 200'000, 12, -30, 7};

void expectSameLayout(const LayoutResult& kept, const LayoutResult& fresh, const std::string& where) {
    EXPECT_EQ(kept.root.dump(), fresh.root.dump()) << where;
    ASSERT_EQ(kept.displayList.commands.size(), fresh.displayList.commands.size()) << where;
    EXPECT_FALSE(changeBetween(kept.displayList, fresh.displayList).any) << where;
    EXPECT_EQ(kept.displayList.size, fresh.displayList.size) << where;
}

TEST(RetainedLayout, EqualsALayoutFromNothingAtEveryTick) {
    const testing::FakeTextMeasurer measurer;
    const std::vector<Case> cases{
        {"row beside the time", rowBesideTheTime(), {150, 30}},
        {"column with footer", columnWithFooter(), {140, 140}},
        {"time in a geometry reader", timeInAGeometryReader(), {120, 60}},
        {"wrapped times", wrappedTimes(), {100, 80}},
    };
    for (const LayoutDirection direction : {LayoutDirection::leftToRight, LayoutDirection::rightToLeft}) {
        for (const Case& c : cases) {
            Environment environment;
            environment.layoutDirection = direction;
            environment.now = after(kClock.front());
            RetainedLayout kept(c.view, Rect{0, 0, c.canvas.width, c.canvas.height}, environment, measurer);
            for (const double seconds : kClock) {
                environment.now = after(seconds);
                kept.retime(environment.now);
                const std::string where =
                    std::string(c.name) +
                    (direction == LayoutDirection::rightToLeft ? ", right to left" : "") + ", " +
                    std::to_string(seconds) + " s";
                expectSameLayout(kept.result(), layoutView(c.view, c.canvas, environment, measurer), where);
            }
        }
    }
}

TEST(RetainedLayout, TheRowGivesTheNameLessRoomAsTheTimeGrows) {
    // The fixture above only shows something if the time's growth really moves its neighbour.
    const testing::FakeTextMeasurer measurer;
    Environment environment;
    environment.now = after(5);
    RetainedLayout kept(rowBesideTheTime(), Rect{0, 0, 150, 30}, environment, measurer);
    const double before = kept.result().root.find("name")->frame.width;
    ASSERT_TRUE(kept.retime(after(3661)));
    EXPECT_LT(kept.result().root.find("name")->frame.width, before);
}

TEST(RetainedLayout, AClockThatChangesNoTextKeepsTheResult) {
    const testing::FakeTextMeasurer measurer;
    Environment environment;
    environment.now = after(3600);
    RetainedLayout kept(columnWithFooter(), Rect{0, 0, 140, 140}, environment, measurer);
    const std::string before = kept.result().root.dump();
    // An hour shows minutes: half a minute later the footer reads the same.
    EXPECT_FALSE(kept.retime(after(3630)));
    EXPECT_EQ(kept.result().root.dump(), before);

    Environment still;
    EXPECT_FALSE(RetainedLayout(Text("no clock"), Rect{0, 0, 50, 20}, still, measurer).retime(after(60)));
}

} // namespace
} // namespace swiftui
