// GeometryReader, ZStack and ProgressView, in the shapes the widget views build with them.
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ranges>

namespace swiftui {
namespace {

using testing::commandsOf;
using testing::frameOf;
using testing::layOut;

// A share bar as a list row draws it: a faint track and a fill of width × share, in a reader 3 high.
View shareBar(double share) {
    return GeometryReader([share](const GeometryProxy& geometry) -> View {
               return ZStack(Alignment::leading,
                             {Rectangle().fill({1, 1, 1, 0.1}).accessibilityIdentifier("track"),
                              Rectangle()
                                  .fill({1, 0, 0, 1})
                                  .frame({.width = geometry.size.width * share})
                                  .accessibilityIdentifier("fill")});
           })
        .frame({.height = 3});
}

TEST(GeometryReaderLayout, ShareBarFillsFromTheLeadingEdge) {
    struct Case {
        const char* name;
        double share;
        double fillWidth;
    };
    for (const Case& c : {Case{"a share of 0.5 in a row 200 wide is 100 wide", 0.5, 100},
                          Case{"a share of 1 covers the track", 1, 200}, Case{"a share of 0 is empty", 0, 0},
                          Case{"a share that is not a number is empty", std::nan(""), 0},
                          Case{"a negative share is empty", -0.5, 0}}) {
        SCOPED_TRACE(c.name);
        const LayoutResult result =
            layOut(VStack(HorizontalAlignment::leading, 0, {shareBar(c.share)}), {200, 3});
        EXPECT_EQ(frameOf(result, "track"), (Rect{0, 0, 200, 3}));
        EXPECT_EQ(frameOf(result, "fill"), (Rect{0, 0, c.fillWidth, 3}));
    }
}

TEST(GeometryReaderLayout, TakesTheWholeOfferAndPutsItsContentTopLeading) {
    const LayoutResult result =
        layOut(GeometryReader([](const GeometryProxy&) -> View {
                   return Rectangle().frame({.width = 10, .height = 10}).accessibilityIdentifier("r");
               }).accessibilityIdentifier("reader"),
               {120, 80});
    EXPECT_EQ(frameOf(result, "reader"), (Rect{0, 0, 120, 80}));
    EXPECT_EQ(frameOf(result, "r"), (Rect{0, 0, 10, 10}));
}

TEST(GeometryReaderLayout, BarsChartStandsOnACommonBaseline) {
    // Bars as the Total widget draws them: heights v × H ÷ peak, at least 3, bottom-aligned, 3 apart.
    const std::vector<double> values{62, 120, 0, 98};
    const View bars = GeometryReader([values](const GeometryProxy& geometry) -> View {
        const double peak = std::max(1.0, *std::ranges::max_element(values));
        return HStack(VerticalAlignment::bottom, 3,
                      {ForEach(std::views::iota(std::size_t{0}, values.size()), [&](std::size_t i) {
                          const double height = std::max(3.0, values[i] * geometry.size.height / peak);
                          return Rectangle()
                              .frame({.height = height})
                              .accessibilityIdentifier("bar" + std::to_string(i));
                      })});
    });
    const LayoutResult result = layOut(bars.frame({.height = 26}), {103, 26});
    const double width = (103.0 - 3 * 3) / 4;
    EXPECT_EQ(frameOf(result, "bar1"), (Rect{width + 3, 0, width, 26}));
    EXPECT_EQ(frameOf(result, "bar2"), (Rect{2 * (width + 3), 23, width, 3}));
    EXPECT_NEAR(frameOf(result, "bar3").height, 98 * 26 / 120.0, 1e-9);
    EXPECT_NEAR(frameOf(result, "bar3").maxY(), 26, 1e-9);
}

TEST(ZStackLayout, IsTheUnionOfItsChildrenAligned) {
    const LayoutResult result =
        layOut(ZStack(Alignment::bottomTrailing,
                      {Rectangle().frame({.width = 40, .height = 10}),
                       Rectangle().frame({.width = 10, .height = 30}).accessibilityIdentifier("tall"),
                       Rectangle().frame({.width = 5, .height = 5}).accessibilityIdentifier("small")})
                   .accessibilityIdentifier("z"),
               {40, 30});
    EXPECT_EQ(frameOf(result, "z"), (Rect{0, 0, 40, 30}));
    EXPECT_EQ(frameOf(result, "tall"), (Rect{30, 0, 10, 30}));
    EXPECT_EQ(frameOf(result, "small"), (Rect{35, 25, 5, 5}));
    // The first child is painted first, i.e. lowest.
    const auto fills = commandsOf<FillRect>(result.displayList);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].frame.width, 40);
    EXPECT_EQ(fills[2].frame.width, 5);
}

TEST(ProgressViewLayout, IsAThinBarAsWideAsOffered) {
    const LayoutResult result =
        layOut(VStack(HorizontalAlignment::leading, 0, {ProgressView(0.25).tint({0, 1, 0, 1})}), {200, 4});
    const auto bars = commandsOf<ProgressBar>(result.displayList);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].frame, (Rect{0, 0, 200, 4}));
    EXPECT_DOUBLE_EQ(bars[0].value, 0.25);
    EXPECT_EQ(bars[0].tint, (Color{0, 1, 0, 1}));
    EXPECT_EQ(bars[0].track.red, 0);
    EXPECT_EQ(bars[0].track.green, 1);
    EXPECT_LT(bars[0].track.opacity, 0.5) << "the track is faint";
}

TEST(ProgressViewLayout, PinsTheFractionToZeroThroughOne) {
    struct Case {
        const char* name;
        double value;
        double total;
        double shown;
    };
    const double nan = std::nan("");
    for (const Case& c : {
             Case{"inside the range", 2597.26 / 3000, 1, 2597.26 / 3000},
             Case{"value over total", 3, 2, 1},
             Case{"below zero", -0.5, 1, 0},
             Case{"over the total", 2, 1, 1},
             Case{"not a number", nan, 1, 0},
             Case{"infinite value", infinity, 1, 1},
             Case{"infinite total", 1, infinity, 0},
             Case{"total of zero", 1, 0, 0},
             Case{"negative total", 1, -1, 0},
             Case{"total not a number", 1, nan, 0},
         }) {
        SCOPED_TRACE(c.name);
        const auto bars =
            commandsOf<ProgressBar>(layOut(ProgressView(c.value, c.total), {100, 4}).displayList);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_DOUBLE_EQ(bars[0].value, c.shown);
    }
}

} // namespace
} // namespace swiftui
