// Right to left: a layout is the mirror image of the left-to-right one, position for position, while
// every length and every text stays as it was; a subtree may turn the direction back.
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <gtest/gtest.h>
#include <variant>

namespace swiftui {
namespace {

using testing::commandsOf;
using testing::frameOf;
using testing::layOut;

constexpr Size kCanvas{200, 100};

Environment rightToLeft() {
    Environment environment;
    environment.layoutDirection = LayoutDirection::rightToLeft;
    return environment;
}

// The shapes the widgets are made of: a leading column, a row with a swatch, a spacer and an amount,
// a progress bar, a share bar in a geometry reader and a run of bars.
View widgetLike() {
    const View shareBar =
        GeometryReader([](const GeometryProxy& geometry) -> View {
            return ZStack(Alignment::leading,
                          {Rectangle().fill({1, 1, 1, 0.1}), Rectangle()
                                                                 .fill({1, 0, 0, 1})
                                                                 .frame({.width = geometry.size.width * 0.25})
                                                                 .accessibilityIdentifier("share")});
        }).frame({.height = 3});
    return VStack(HorizontalAlignment::leading, 4,
                  {
                      Text("Title").accessibilityIdentifier("title"),
                      HStack(VerticalAlignment::center, 6,
                             {
                                 Rectangle()
                                     .fill({0, 0, 1, 1})
                                     .frame({.width = 8, .height = 8})
                                     .accessibilityIdentifier("swatch"),
                                 Text("Name").accessibilityIdentifier("name"),
                                 Spacer(),
                                 Text("$9").accessibilityIdentifier("amount"),
                             }),
                      ProgressView(0.25),
                      shareBar,
                      HStack(VerticalAlignment::bottom, 2,
                             {Rectangle()
                                  .fill({0.5, 0.5, 0.5, 1})
                                  .frame({.width = 5, .height = 10})
                                  .accessibilityIdentifier("first"),
                              Rectangle()
                                  .fill({0, 1, 0, 1})
                                  .frame({.width = 5, .height = 12})
                                  .accessibilityIdentifier("last")}),
                  })
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

Rect mirrored(Rect rect, double width) {
    return {width - rect.maxX(), rect.y, rect.width, rect.height};
}

void expectMirrored(const LaidOutView& leftToRight, const LaidOutView& rightToLeft, double width) {
    EXPECT_EQ(rightToLeft.kind, leftToRight.kind);
    EXPECT_EQ(rightToLeft.text, leftToRight.text);
    const Rect expected = mirrored(leftToRight.frame, width);
    EXPECT_NEAR(rightToLeft.frame.x, expected.x, 1e-9) << leftToRight.kind << " " << leftToRight.identifier;
    EXPECT_EQ(rightToLeft.frame.size(), expected.size());
    EXPECT_EQ(rightToLeft.frame.y, expected.y);
    ASSERT_EQ(rightToLeft.children.size(), leftToRight.children.size());
    for (std::size_t i = 0; i < leftToRight.children.size(); ++i) {
        expectMirrored(leftToRight.children[i], rightToLeft.children[i], width);
    }
}

TEST(LayoutDirection, RightToLeftIsTheMirrorImage) {
    const LayoutResult ltr = layOut(widgetLike(), kCanvas);
    const LayoutResult rtl = layOut(widgetLike(), kCanvas, rightToLeft());
    expectMirrored(ltr.root.children.at(0), rtl.root.children.at(0), kCanvas.width);

    ASSERT_EQ(rtl.displayList.commands.size(), ltr.displayList.commands.size());
    for (std::size_t i = 0; i < ltr.displayList.commands.size(); ++i) {
        std::visit(
            [&](const auto& left) {
                using Drawn = std::decay_t<decltype(left)>;
                const auto* right = std::get_if<Drawn>(&rtl.displayList.commands[i]);
                ASSERT_NE(right, nullptr) << i;
                if constexpr (!std::is_same_v<Drawn, PopClip>) {
                    EXPECT_EQ(right->frame, mirrored(left.frame, kCanvas.width)) << i;
                }
                if constexpr (std::is_same_v<Drawn, TextRun>) {
                    EXPECT_EQ(right->text, left.text);
                }
            },
            ltr.displayList.commands[i]);
    }
}

TEST(LayoutDirection, LeadingIsTheRightEdgeAndStacksRunFromIt) {
    const LayoutResult rtl = layOut(widgetLike(), kCanvas, rightToLeft());
    EXPECT_DOUBLE_EQ(frameOf(rtl, "title").maxX(), kCanvas.width);
    // The row: swatch at the right edge, the name to its left, the amount at the left edge.
    EXPECT_DOUBLE_EQ(frameOf(rtl, "swatch").maxX(), kCanvas.width);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "name").maxX(), frameOf(rtl, "swatch").x - 6);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "amount").x, 0);
    // The share fills from the right; the bars start at the right edge and the last is the leftmost.
    EXPECT_DOUBLE_EQ(frameOf(rtl, "share").maxX(), kCanvas.width);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "first").maxX(), kCanvas.width);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "last").maxX(), frameOf(rtl, "first").x - 2);

    const auto bars = commandsOf<ProgressBar>(rtl.displayList);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars[0].fillsFromRight);
    EXPECT_FALSE(commandsOf<ProgressBar>(layOut(widgetLike(), kCanvas).displayList)[0].fillsFromRight);
}

TEST(LayoutDirection, ASubtreeMayTurnBackToLeftToRight) {
    const View row =
        HStack(VerticalAlignment::center, 4,
               {Text("A").accessibilityIdentifier("a"), Text("B").accessibilityIdentifier("b")})
            .transformEnvironment([](Environment& e) { e.layoutDirection = LayoutDirection::leftToRight; });
    const View tree = VStack(HorizontalAlignment::leading, 0, {row, Text("C").accessibilityIdentifier("c")})
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading});
    const LayoutResult rtl = layOut(tree, kCanvas, rightToLeft());
    // The row keeps its own order (A left of B) and still sits at the leading (right) edge.
    EXPECT_LT(frameOf(rtl, "a").x, frameOf(rtl, "b").x);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "b").maxX(), kCanvas.width);
    EXPECT_DOUBLE_EQ(frameOf(rtl, "c").maxX(), kCanvas.width);
}

} // namespace
} // namespace swiftui
