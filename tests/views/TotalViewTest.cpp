#include "views/TotalView.h"

#include "WidgetTestSupport.h"
#include "views/ColorHex.h"
#include "views/Palette.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tessaro {
namespace {

using namespace tessaro::testing;
using swiftui::DisplayList;
using swiftui::Font;
using ::testing::Contains;
using ::testing::Not;
using widgetkit::WidgetFamily;

class TotalViewTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

TEST_F(TotalViewTest, SmallShowsTheCompactColumn) {
    const DisplayList list = draw(TotalView(sampleEntry()), WidgetFamily::systemSmall);

    EXPECT_THAT(textStrings(list),
                ::testing::ElementsAre("SPENT IN OCTOBER", "$2,597", "On pace for $3,097"));
    const auto total = findText(list, "$2,597");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->style.font.weight, Font::Weight::bold);
    EXPECT_DOUBLE_EQ(total->style.font.size, 30);
    EXPECT_EQ(total->style.color, Palette::bone());
    EXPECT_DOUBLE_EQ(findText(list, "On pace for $3,097")->style.font.size, 11);
    EXPECT_EQ(findText(list, "On pace for $3,097")->style.color, Palette::muted());
    EXPECT_EQ(findText(list, "SPENT IN OCTOBER")->style.color, Palette::lime());

    // Fourteen bars 26 points high at most, standing on the bottom of the content, the last one lime.
    const auto dimmed = rectsOf(list, Palette::bone().opacityTimes(0.28));
    const auto last = rectsOf(list, Palette::lime());
    ASSERT_EQ(dimmed.size(), 13u);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(dimmed[11].height, 26, 1e-9); // 120, the peak
    EXPECT_NEAR(last[0].height, 26.0 * 98 / 120, 1e-9);
    EXPECT_NEAR(last[0].maxY(), 170 - 16, 1e-9);
    EXPECT_NEAR(dimmed[0].x, 16, 1e-9);
    EXPECT_NEAR(last[0].maxX(), 170 - 16, 1e-9);
    EXPECT_TRUE(progressBars(list).empty());
    EXPECT_EQ(background(list), Palette::ink());
}

TEST_F(TotalViewTest, MediumShowsTotalWithCentsForecastFooterAndBars) {
    const DisplayList list = draw(TotalView(sampleEntry()), WidgetFamily::systemMedium);

    const auto total = findText(list, "$2,597.26");
    ASSERT_TRUE(total) << ::testing::PrintToString(textStrings(list));
    EXPECT_EQ(total->style.font.weight, Font::Weight::bold);
    EXPECT_LE(total->style.font.size, 34);
    EXPECT_GE(total->style.font.size, 17);
    const auto forecast = findText(list, "On pace for $3,097");
    ASSERT_TRUE(forecast);
    EXPECT_DOUBLE_EQ(forecast->style.font.size, 12);

    // The sample's footer: marker, elapsed time since the sample was built, "ago", at the column's foot.
    const auto marker = findText(list, "Sample data ·");
    const auto ago = findText(list, "ago");
    ASSERT_TRUE(marker);
    ASSERT_TRUE(ago);
    EXPECT_TRUE(texts(list)[texts(list).size() - 2].elapsedSince.has_value());
    EXPECT_NEAR(ago->frame.maxY(), 170 - 16, 0.5);
    EXPECT_DOUBLE_EQ(ago->style.font.size, 9);

    // The bars take the width the column leaves, 16 points to its right, and the full height.
    const auto bars = rectsOf(list, Palette::bone().opacityTimes(0.28));
    ASSERT_EQ(bars.size(), 13u);
    EXPECT_GE(bars[0].x, total->frame.maxX() + 16 - 1e-9);
    EXPECT_NEAR(rectsOf(list, Palette::lime())[0].maxX(), 364 - 16, 1e-9);
    EXPECT_NEAR(bars[11].y, 16, 1e-9);
    EXPECT_NEAR(bars[11].height, 170 - 32, 1e-9);
}

TEST_F(TotalViewTest, LargeAndSizeOverridesPickTheLayout) {
    struct Case {
        const char* name;
        std::optional<WidgetFamily> size;
        WidgetFamily family;
        bool wide;
    };
    const Case cases[] = {
        {"large is wide", std::nullopt, WidgetFamily::systemLarge, true},
        {"small size in a medium widget", WidgetFamily::systemSmall, WidgetFamily::systemMedium, false},
        {"medium size in a small widget", WidgetFamily::systemMedium, WidgetFamily::systemSmall, true},
    };
    for (const Case& c : cases) {
        const DisplayList list = draw(TotalView(sampleEntry(), c.size), c.family);
        EXPECT_EQ(findText(list, "ago").has_value(), c.wide) << c.name;
        EXPECT_EQ(findText(list, "$2,597").has_value(), !c.wide) << c.name;
    }
}

TEST_F(TotalViewTest, BudgetRowFollowsBudgetAndForecast) {
    const swiftui::Color orange = colorFromHex("#e8622a");
    struct Case {
        const char* name;
        double total;
        double forecast;
        std::optional<double> budget;
        std::optional<double> value; // no bar when absent
        swiftui::Color tint;
        const char* budgetText;
    };
    const Case cases[] = {
        {"forecast over budget", 2597.26, 3097, 3000, 2597.26 / 3000, orange, "$3,000 budget"},
        {"forecast equal to budget", 2597.26, 3000, 3000, 2597.26 / 3000, Palette::lime(), "$3,000 budget"},
        {"forecast one cent over", 2597.26, 3000.01, 3000, 2597.26 / 3000, orange, "$3,000 budget"},
        {"overspent shows a full bar", 6000, 6500, 3000, 1, orange, "$3,000 budget"},
        {"negative total is pinned by the bar", -50, 10, 3000, 0, Palette::lime(), "$3,000 budget"},
        {"no budget", 2597.26, 3097, std::nullopt, std::nullopt, {}, nullptr},
        {"zero budget", 2597.26, 3097, 0, std::nullopt, {}, nullptr},
        {"negative budget", 2597.26, 3097, -100, std::nullopt, {}, nullptr},
    };
    for (const Case& c : cases) {
        const Snapshot snapshot =
            makeSnapshot({.total = c.total, .forecast = c.forecast, .budget = c.budget});
        const DisplayList list = draw(TotalView(Entry{kNow, snapshot}), WidgetFamily::systemMedium);
        const auto bars = progressBars(list);
        if (!c.value) {
            EXPECT_TRUE(bars.empty()) << c.name;
            EXPECT_THAT(textStrings(list), Not(Contains(::testing::HasSubstr("budget")))) << c.name;
            continue;
        }
        ASSERT_EQ(bars.size(), 1u) << c.name;
        EXPECT_NEAR(bars[0].value, *c.value, 1e-12) << c.name;
        EXPECT_EQ(bars[0].tint, c.tint) << c.name;
        const auto text = findText(list, c.budgetText);
        ASSERT_TRUE(text) << c.name;
        EXPECT_DOUBLE_EQ(text->style.font.size, 10) << c.name;
        EXPECT_GT(text->frame.y, bars[0].frame.maxY()) << c.name;
    }
}

TEST_F(TotalViewTest, SmallIgnoresBudgetAndFooter) {
    const Snapshot snapshot = makeSnapshot({.budget = 3000});
    const DisplayList list = draw(TotalView(Entry{kNow, snapshot}), WidgetFamily::systemSmall);
    EXPECT_TRUE(progressBars(list).empty());
    EXPECT_FALSE(findText(list, "ago"));
}

TEST_F(TotalViewTest, UnnamedMonthLeavesThePrefixAlone) {
    const Snapshot snapshot = makeSnapshot({.month = "2026-13"});
    const DisplayList list = draw(TotalView(Entry{kNow, snapshot}), WidgetFamily::systemSmall);
    // The eyebrow keeps its trailing space; nothing follows it.
    EXPECT_EQ(texts(list).front().text, "SPENT IN ");
}

// The forecast and budget texts have no line limit: in the medium widget they wrap onto the lines they
// need below the total instead of being cut, and the footer stays at the bottom.
TEST_F(TotalViewTest, MediumForecastAndBudgetWrapInsteadOfBeingCut) {
    const Snapshot snapshot = makeSnapshot({.forecast = 123456789, .budget = 1000000000});
    const DisplayList list = draw(TotalView(Entry{kNow, snapshot}), WidgetFamily::systemMedium);
    std::string shown;
    for (const swiftui::TextRun& run : texts(list)) {
        EXPECT_FALSE(run.text.ends_with("…")) << run.text;
        shown += run.text + "|";
    }
    EXPECT_NE(shown.find("$123,456,789"), std::string::npos) << shown;
    EXPECT_NE(shown.find("$1,000,000,000"), std::string::npos) << shown;
    EXPECT_NEAR(findText(list, "ago")->frame.maxY(), 170 - 16, 0.5);
}

TEST_F(TotalViewTest, HugeTotalShrinksToHalfAndStaysOnOneLine) {
    const Snapshot snapshot = makeSnapshot({.total = 123456789012.0});
    for (WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        const DisplayList list = draw(TotalView(Entry{kNow, snapshot}), family);
        const swiftui::TextRun total = texts(list)[1];
        const double size = family == WidgetFamily::systemSmall ? 30 : 34;
        EXPECT_GE(total.style.font.size, size / 2 - 1e-9);
        EXPECT_LT(total.style.font.size, size);
        EXPECT_LE(total.frame.maxX(), widgetkit::WidgetMetrics::size(family).width - 16 + 1e-6);
        EXPECT_EQ(texts(list)[2].frame.y > total.frame.y, true); // one line: the forecast follows it
    }
}

} // namespace
} // namespace tessaro
