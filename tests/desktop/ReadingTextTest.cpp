// What a screen reader is told about a laid-out widget: its texts as phrases in reading order. The
// views are laid out for real, with the fixed-metrics measurer, so frames are what layout makes.
#include "platform/widgetkit/desktop/ReadingText.h"

#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace widgetkit::desktop {
namespace {

using namespace swiftui;
using foundation::Date;

// The footer's date and each `now` in these tests derive from this fixed instant, so elapsed times
// never depend on the real clock.
const Date kUpdated = Date::fromMillisecondsSince1970(1'760'520'600'000);

// The expected phrases are English ("0 min ago"), so LC_ALL is pinned before each test and cleared
// after it, leaving nothing set for tests that follow in the same process.
class ReadingText : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

// The instant set here decides what layout draws; readingPhrases() and readingText() take the time
// as a separate argument, and the tests pass both the same one so that drawing and reading agree.
Environment at(Date now, LayoutDirection direction = LayoutDirection::leftToRight) {
    Environment environment;
    environment.now = now;
    environment.layoutDirection = direction;
    return environment;
}

// The footer as the widgets set it: three texts on a line, 4 points apart.
View footer() {
    // Only the middle text changes with the time. Reading has to join it with "ago" into one
    // phrase, keep it apart from "Sample data" although the gaps are equal, and drop the trailing
    // dot.
    return HStack(VerticalAlignment::center, 4,
                  {Text("Sample data ·"), Text(kUpdated, Text::DateStyle::relative), Text("ago")})
        .font(Font::system(9));
}

View totalLike() {
    return VStack(HorizontalAlignment::leading, 4,
                  {
                      Text("Spent in October").font(Font::system(11)),
                      Text("$2,597").font(Font::system(30, Font::Weight::bold)).lineLimit(1),
                      Text("On pace for $3,097").font(Font::system(10)),
                      Spacer(),
                      footer(),
                  });
}

View row(const std::string& name, const std::string& amount) {
    // The Spacer takes the leftover width and pushes the two texts to opposite edges; that gap is
    // what makes them two phrases, where the footer's 4 points let neighbours join.
    return HStack(VerticalAlignment::center, 6, {Text(name), Spacer(), Text(amount)}).font(Font::system(10));
}

struct Case {
    const char* name;
    View view;
    Size canvas;
    Environment environment;
    // Compared as a whole, so a missing, extra or reordered phrase fails the case.
    std::vector<std::string> phrases;
};

TEST_F(ReadingText, PhrasesInReadingOrder) {
    const Date twelveSeconds = kUpdated.addingTimeInterval(12);
    // Repeats are judged by place, not by wording: "Budget" stacked on itself is read once, "EC2"
    // on two rows twice. In the elapsed case 2 * 3600 + 5 * 60 + 3 is 7503 seconds, read as 2 hr,
    // 5 min with the last 3 seconds dropped. The 90-point canvas is there to make the long
    // sentence wrap.
    const Case cases[] = {
        {"a column reads top to bottom, the footer as two phrases",
         totalLike(),
         {170, 170},
         at(twelveSeconds),
         {"Spent in October", "$2,597", "On pace for $3,097", "Sample data", "0 min ago"}},
        {"right to left reads in the declared order, not from the left",
         totalLike(),
         {170, 170},
         at(twelveSeconds, LayoutDirection::rightToLeft),
         {"Spent in October", "$2,597", "On pace for $3,097", "Sample data", "0 min ago"}},
        {"the elapsed time is read to the minute",
         footer(),
         {300, 40},
         at(kUpdated.addingTimeInterval(2 * 3600 + 5 * 60 + 3)),
         {"Sample data", "2 hr, 5 min ago"}},
        {"a wrapped text is one phrase, its lines joined by a space",
         VStack(HorizontalAlignment::leading, 6,
                {Text("Tessaro").font(Font::system(9)), Spacer(),
                 Text("Open Tessaro to see your spend here.").font(Font::system(13))}),
         {90, 120},
         at(kUpdated),
         {"Tessaro", "Open Tessaro to see your spend here."}},
        {"a name and its amount apart on a row are two phrases, and a name shown twice is read twice",
         VStack(HorizontalAlignment::leading, 6, {row("EC2", "$100"), row("EC2", "$50")}),
         {200, 60},
         at(kUpdated),
         {"EC2", "$100", "EC2", "$50"}},
        {"texts side by side in different styles stay apart",
         HStack(VerticalAlignment::center, 4,
                {Text("$2,597").font(Font::system(30)), Text("so far").font(Font::system(10))}),
         {300, 60},
         at(kUpdated),
         {"$2,597", "so far"}},
        {"a text drawn twice in one place is read once",
         ZStack(Alignment::center, {Text("Budget"), Text("Budget")}),
         {100, 40},
         at(kUpdated),
         {"Budget"}},
        {"a separator dot on its own is not read",
         HStack(VerticalAlignment::center, 4, {Text("Compute"), Text("·"), Text("Storage")}),
         {300, 40},
         at(kUpdated),
         {"Compute", "Storage"}},
        {"nothing but shapes reads nothing", Rectangle().fill({1, 0, 0, 1}), {50, 50}, at(kUpdated), {}},
    };
    for (const Case& c : cases) {
        const DisplayList list = swiftui::testing::layOut(c.view, c.canvas, c.environment).displayList;
        EXPECT_EQ(readingPhrases(list, c.environment.now), c.phrases) << c.name;
    }
}

TEST_F(ReadingText, JoinedByCommas) {
    const DisplayList list =
        swiftui::testing::layOut(totalLike(), {170, 170}, at(kUpdated.addingTimeInterval(12))).displayList;
    EXPECT_EQ(readingText(list, kUpdated.addingTimeInterval(12)),
              "Spent in October, $2,597, On pace for $3,097, Sample data, 0 min ago");
}

// The widget redraws every second while its footer counts seconds; what a reader is told changes only
// when a minute has passed.
TEST_F(ReadingText, StaysTheSameWhileTheFooterCountsSeconds) {
    // Lays the footer out afresh for each instant, as the widget's redraw would, instead of
    // reading one list at several times.
    const auto readAt = [](double seconds) {
        const Date now = kUpdated.addingTimeInterval(seconds);
        return readingText(swiftui::testing::layOut(footer(), {300, 40}, at(now)).displayList, now);
    };
    const auto drawnAt = [](double seconds) {
        const Date now = kUpdated.addingTimeInterval(seconds);
        const auto runs = swiftui::testing::commandsOf<TextRun>(
            swiftui::testing::layOut(footer(), {300, 40}, at(now)).displayList);
        // Index 1 is the relative date, the second of the footer's three texts; at() throws if
        // layout produced fewer runs.
        return runs.at(1).text;
    };
    // Guards the comparisons below: if the drawn text did not change between 12 and 40 seconds,
    // equal readings would prove nothing.
    ASSERT_NE(drawnAt(12), drawnAt(40)) << "the footer is expected to count seconds";
    EXPECT_EQ(readAt(12), readAt(40));
    // 301 and 359 seconds both read as 5 minutes, so minutes are cut off, not rounded; 59 and 61
    // seconds fall on either side of the first full minute and must differ.
    EXPECT_EQ(readAt(5 * 60 + 1), readAt(5 * 60 + 59));
    EXPECT_NE(readAt(59), readAt(61));
}

// Lines of a text in a script without spaces between words join without one.
TEST_F(ReadingText, WrappedLinesOfUnspacedScriptsJoinDirectly) {
    const TextStyle style{Font::system(10), 0, false, {1, 1, 1, 1}};
    DisplayList list{{100, 100}, {}};
    // Frames are x, y, width, height. The first two runs touch at y 12 and form one phrase; the
    // third starts at 40, 16 points below the second's end at 24, and opens a new one, which the
    // fourth continues at 52. The style is the same throughout, so position alone separates them.
    list.commands.emplace_back(TextRun{{0, 0, 40, 12}, "示例数据", style, std::nullopt});
    list.commands.emplace_back(TextRun{{0, 12, 30, 12}, "示例", style, std::nullopt});
    list.commands.emplace_back(TextRun{{0, 40, 30, 12}, "ข้อมูล", style, std::nullopt});
    list.commands.emplace_back(TextRun{{0, 52, 30, 12}, "ตัวอย่าง", style, std::nullopt});
    EXPECT_EQ(readingPhrases(list, kUpdated), (std::vector<std::string>{"示例数据示例", "ข้อมูลตัวอย่าง"}));
}

} // namespace
} // namespace widgetkit::desktop
