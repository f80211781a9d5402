#include "WidgetTestSupport.h"
#include "views/Bars.h"
#include "views/Empty.h"
#include "views/Eyebrow.h"
#include "views/Footer.h"
#include "views/Palette.h"
#include "views/Row.h"

#include <cmath>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace tessaro {
namespace {

using namespace tessaro::testing;
using swiftui::DisplayList;
using ::testing::ElementsAre;
using widgetkit::WidgetFamily;

class SharedPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

TEST_F(SharedPiecesTest, EyebrowUpperCasesOnlyLetters) {
    const DisplayList list = draw(Eyebrow("Top sources · 2026 straße"), WidgetFamily::systemMedium);
    const auto run = texts(list).at(0);
    EXPECT_EQ(run.text, "TOP SOURCES · 2026 STRASSE");
    EXPECT_EQ(run.style.font, swiftui::Font::system(9, swiftui::Font::Weight::semibold));
    EXPECT_DOUBLE_EQ(run.style.tracking, 1.1);
    EXPECT_EQ(run.style.color, Palette::lime());
}

TEST_F(SharedPiecesTest, FooterMarksSampleDataAndEndsWithAgo) {
    struct Case {
        const char* name;
        bool sample;
        double secondsAgo;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"sample", true, 2 * 3600 + 5 * 60, {"Sample data ·", "2 hr, 5 min", "ago"}},
        {"real data", false, 2 * 3600 + 5 * 60, {"2 hr, 5 min", "ago"}},
        {"updated in the future", false, -300, {"5 min", "ago"}},
    };
    for (const Case& c : cases) {
        const Snapshot snapshot(kNow.addingTimeInterval(-c.secondsAgo), "USD", "2026-10", 1, 1, 1,
                                std::nullopt, c.sample, {}, {}, {});
        const DisplayList list = draw(Footer(snapshot), WidgetFamily::systemMedium);
        EXPECT_EQ(textStrings(list), c.texts) << c.name;
        const auto runs = texts(list);
        for (size_t i = 1; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].frame.x - runs[i - 1].frame.maxX(), 4, 1e-6) << c.name;
        }
        for (const auto& run : runs) {
            EXPECT_EQ(run.style.color, Palette::muted()) << c.name;
            EXPECT_DOUBLE_EQ(run.style.font.size, 9) << c.name;
        }
        EXPECT_EQ(runs[runs.size() - 2].elapsedSince, snapshot.updatedAt()) << c.name;
    }
}

TEST_F(SharedPiecesTest, EmptyPutsLabelAtTopAndMessageAtBottom) {
    for (WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        const DisplayList list = draw(Empty(), family);
        const auto runs = texts(list);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_EQ(runs.front().text, "TESSARO");
        EXPECT_NEAR(runs.front().frame.y, 16, 1e-6);
        EXPECT_NEAR(runs.front().frame.x, 16, 1e-6);
        EXPECT_NEAR(runs.back().frame.maxY(), widgetkit::WidgetMetrics::size(family).height - 16, 0.5);
        std::string message;
        for (size_t i = 1; i < runs.size(); ++i) {
            message += (i > 1 ? " " : "") + runs[i].text;
            EXPECT_EQ(runs[i].style.font, swiftui::Font::system(13, swiftui::Font::Weight::medium));
        }
        EXPECT_EQ(message, "Open Tessaro to see your spend here.") << widgetkit::name(family);
    }
}

TEST_F(SharedPiecesTest, BarHeightsAndHighlight) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<double> heights; // in a 100-point-high area
    };
    const Case cases[] = {
        {"empty draws nothing", {}, {}},
        {"one amount fills the height", {5}, {100}},
        {"all zero are slivers", {0, 0, 0}, {3, 3, 3}},
        {"below one is not stretched", {0.5, 0.25}, {50, 25}},
        {"negatives are slivers", {-4, -1}, {3, 3}},
        {"two equal peaks", {7, 3.5, 7}, {100, 50, 100}},
        {"near the double range", {1e308, 5e307}, {100, 50}},
    };
    for (const Case& c : cases) {
        const DisplayList list =
            draw(Bars(c.values).frame({.width = 200, .height = 100}), WidgetFamily::systemMedium);
        std::vector<double> heights;
        std::vector<swiftui::Color> colors;
        for (const auto& command : list.commands) {
            if (const auto* fill = std::get_if<swiftui::FillRect>(&command)) {
                heights.push_back(fill->frame.height);
                colors.push_back(fill->color);
            }
        }
        ASSERT_EQ(heights.size(), c.heights.size()) << c.name;
        for (size_t i = 0; i < heights.size(); ++i) {
            EXPECT_NEAR(heights[i], c.heights[i], 1e-9) << c.name << " bar " << i;
            EXPECT_EQ(colors[i],
                      i + 1 == heights.size() ? Palette::lime() : Palette::bone().opacityTimes(0.28))
                << c.name;
        }
    }
}

TEST_F(SharedPiecesTest, BarWidthsFollowTheShareAndNoWidthDrawsNoBar) {
    // In 200 points, 67 bars leave (200 − 3 × 66) ÷ 67 each; 68 leave less than nothing.
    struct Case {
        const char* name;
        std::size_t count;
        std::size_t drawn;
    };
    const Case cases[] = {
        {"a fortnight", 14, 14},
        {"the most that still get width", 67, 67},
        {"one more leaves no width", 68, 0},
        {"a million amounts", 1'000'000, 0},
    };
    for (const Case& c : cases) {
        const std::vector<double> values(c.count, 5);
        const DisplayList list =
            draw(Bars(values).frame({.width = 200, .height = 100}), WidgetFamily::systemMedium);
        std::vector<double> widths;
        for (const auto& command : list.commands) {
            if (const auto* fill = std::get_if<swiftui::FillRect>(&command)) {
                widths.push_back(fill->frame.width);
            }
        }
        ASSERT_EQ(widths.size(), c.drawn) << c.name;
        for (const double width : widths) {
            EXPECT_NEAR(width, Bars::barWidth(c.count, 200), 1e-9) << c.name;
        }
    }
}

TEST_F(SharedPiecesTest, RowBarShareAndLayout) {
    struct Case {
        const char* name;
        double share;
        double fill; // in a row 200 wide
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"half", 0.5, 100},
        {"none", 0, 0},
        {"full", 1, 200},
        {"above one is pinned", 3, 200},
        {"negative is empty", -0.5, 0},
        {"not a number is empty", nan, 0},
    };
    for (const Case& c : cases) {
        const DisplayList list = draw(Row("#e8622a", "Anthropic", "$999", c.share).frame({.width = 200}),
                                      WidgetFamily::systemMedium);
        const auto track = rectsOf(list, Palette::bone().opacityTimes(0.1));
        ASSERT_EQ(track.size(), 1u) << c.name;
        EXPECT_NEAR(track[0].width, 200, 1e-9) << c.name;
        EXPECT_NEAR(track[0].height, 3, 1e-9) << c.name;
        const auto colored = rectsOf(list, swiftui::Color{232 / 255.0, 98 / 255.0, 42 / 255.0, 1});
        // The swatch, then the fill (a zero-width fill may be left out of the list).
        ASSERT_GE(colored.size(), 1u) << c.name;
        EXPECT_EQ(colored[0].width, 7) << c.name;
        const double fill = colored.size() > 1 ? colored[1].width : 0;
        EXPECT_NEAR(fill, c.fill, 1e-9) << c.name;
        if (colored.size() > 1) {
            EXPECT_DOUBLE_EQ(colored[1].x, track[0].x) << c.name;
        }
    }
}

TEST_F(SharedPiecesTest, RowKeepsOneLineForLongAndEmptyTexts) {
    const std::string longName(300, 'x');
    const DisplayList list =
        draw(Row("nonsense", longName, "$1", 0.5).frame({.width = 200}), WidgetFamily::systemMedium);
    const auto runs = texts(list);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].text.ends_with("…"));
    EXPECT_LE(runs[0].frame.maxX(), runs[1].frame.x);
    // An unreadable colour is black, for swatch and fill alike.
    EXPECT_EQ(rectsOf(list, swiftui::Color{0, 0, 0, 1}).size(), 2u);

    const DisplayList empty =
        draw(Row("#3f7bff", "", "", 0.5).frame({.width = 200}), WidgetFamily::systemMedium);
    EXPECT_EQ(rectsOf(empty, Palette::bone().opacityTimes(0.1)).size(), 1u);
}

} // namespace
} // namespace tessaro
