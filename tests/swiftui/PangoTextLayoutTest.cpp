// A few layouts with real text: the renderer's Pango measurer with Inter, the faces the widgets draw.
#include "platform/render/PangoTextMeasurer.h"
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <gtest/gtest.h>

namespace swiftui {
namespace {

using testing::commandsOf;

LayoutResult layOutWithPango(const View& view, Size size) {
    static const render::PangoTextMeasurer measurer;
    return layoutView(view, size, Environment{}, measurer);
}

// The wide Total layout's shape: a text column beside bars that take the rest of the width.
TEST(PangoTextLayout, WideTotalColumnShrinksItsTotalToHalfTheWidth) {
    const View tree =
        HStack(VerticalAlignment::top, 16,
               {VStack(HorizontalAlignment::leading, 4,
                       {Text("SPENT IN OCTOBER").font(Font::system(9, Font::Weight::semibold)).tracking(1.1),
                        Text("$2,597.26")
                            .font(Font::system(34, Font::Weight::bold))
                            .minimumScaleFactor(0.5)
                            .lineLimit(1)
                            .accessibilityIdentifier("total"),
                        Text("On pace for $3,097").font(Font::system(12)), ProgressView(2597.26, 3000),
                        Text("$3,000 budget").font(Font::system(10)), Spacer(0),
                        Text("2 hr, 5 min ago").font(Font::system(9))})
                    .accessibilityIdentifier("column"),
                Rectangle().frame({.maxWidth = infinity}).accessibilityIdentifier("bars")});
    const LayoutResult result = layOutWithPango(tree, {332, 138});
    SCOPED_TRACE(result.root.dump());

    const LaidOutView* total = result.root.find("total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text, "$2,597.26") << "shrunk, not truncated";
    EXPECT_LT(total->fontSize, 34);
    EXPECT_GE(total->fontSize, 17);
    EXPECT_LE(total->frame.width, (332.0 - 16) / 2 + 1e-9);

    const Rect column = result.root.find("column")->frame;
    const Rect bars = result.root.find("bars")->frame;
    EXPECT_NEAR(bars.x, column.maxX() + 16, 1e-9);
    EXPECT_NEAR(bars.maxX(), 332, 1e-9) << "the bars take all the width the column leaves";
    EXPECT_NEAR(column.height, 138, 1e-9) << "the spacer stretches the column to the full height";
    EXPECT_TRUE(testing::allFinite(result.displayList));
}

TEST(PangoTextLayout, ThirtyPointTextInSixtyPointsShrinksToHalfThenTruncates) {
    const LayoutResult result = layOutWithPango(Text("$2,597.26")
                                                    .font(Font::system(30, Font::Weight::bold))
                                                    .minimumScaleFactor(0.5)
                                                    .lineLimit(1)
                                                    .accessibilityIdentifier("t"),
                                                {60, 40});
    const LaidOutView* text = result.root.find("t");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->fontSize, 15);
    EXPECT_TRUE(text->text.ends_with("…")) << text->text;
    const auto runs = commandsOf<TextRun>(result.displayList);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(runs[0].frame.width, 60 + 1e-9);
    EXPECT_EQ(runs[0].style.font.size, 15);
}

TEST(PangoTextLayout, WithoutALineLimitTextWrapsWithinTheWidth) {
    const LayoutResult result = layOutWithPango(
        Text("Open Tessaro to see your spend here.").font(Font::system(13, Font::Weight::medium)),
        {138, 100});
    const auto runs = commandsOf<TextRun>(result.displayList);
    ASSERT_GE(runs.size(), 2u);
    for (const TextRun& run : runs) {
        EXPECT_LE(run.frame.width, 138 + 1e-9) << run.text;
        EXPECT_FALSE(run.text.ends_with("…")) << run.text;
    }
    EXPECT_GT(runs[1].frame.y, runs[0].frame.y);
}

TEST(PangoTextLayout, ALongNameOnOneLineNeverPushesPastItsShare) {
    const View row =
        HStack(VerticalAlignment::center, 6,
               {Rectangle().frame({.width = 7, .height = 7}),
                Text("A very long source name that cannot fit in the row")
                    .font(Font::system(12))
                    .lineLimit(1)
                    .accessibilityIdentifier("name"),
                Spacer(), Text("$1,234").font(Font::system(12, Font::Weight::semibold)).monospacedDigit()});
    const LayoutResult result = layOutWithPango(row, {200, 20});
    SCOPED_TRACE(result.root.dump());
    const LaidOutView* name = result.root.find("name");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text.ends_with("…"));
    EXPECT_EQ(name->text.find('\n'), std::string::npos);
    const auto runs = commandsOf<TextRun>(result.displayList);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LE(runs[0].frame.maxX(), runs[1].frame.x) << "the name stops before the amount";
    EXPECT_NEAR(runs[1].frame.maxX(), 200, 1e-9) << "the amount sits at the trailing edge";
}

} // namespace
} // namespace swiftui
