// Stacks, spacers and frames, checked through the laid-out frames. Text lengths come from the fake
// measurer: at the default 13 points a character is 6.5 wide and a line 15.6 high.
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <gtest/gtest.h>

namespace swiftui {
namespace {

using testing::frameOf;
using testing::layOut;

View tagged(View view, const char* name) {
    return view.accessibilityIdentifier(name);
}

struct StackCase {
    const char* name;
    View view;
    Size canvas;
    std::vector<std::pair<const char*, Rect>> expected; // tagged view → frame in canvas points
};

std::vector<StackCase> stackCases() {
    std::vector<StackCase> cases;
    cases.push_back(
        {"two flexible children of an HStack share the width",
         HStack(VerticalAlignment::center, 0, {tagged(Rectangle(), "a"), tagged(Rectangle(), "b")}),
         {200, 100},
         {{"a", {0, 0, 100, 100}}, {"b", {100, 0, 100, 100}}}});

    std::vector<View> bars;
    for (int i = 0; i < 14; ++i) {
        bars.push_back(Rectangle());
    }
    bars.push_back(tagged(Rectangle(), "last"));
    // 15 bars, spacing 3: (200 − 3 × 14) ÷ 15 each
    cases.push_back({"n bars with spacing 3 each get (W − 3(n − 1)) ÷ n",
                     HStack(VerticalAlignment::bottom, 3, bars),
                     {200, 50},
                     {{"last", {200 - (200.0 - 42) / 15, 0, (200.0 - 42) / 15, 50}}}});

    cases.push_back({"a fixed child first, the flexible ones share the rest",
                     HStack(VerticalAlignment::center, 0,
                            {tagged(Rectangle().frame({.width = 20}), "fixed"), tagged(Rectangle(), "a"),
                             tagged(Rectangle(), "b")}),
                     {200, 10},
                     {{"fixed", {0, 0, 20, 10}}, {"a", {20, 0, 90, 10}}, {"b", {110, 0, 90, 10}}}});

    cases.push_back({"a stack with no spacing given puts 8 between children",
                     HStack({tagged(Rectangle().frame({.width = 10, .height = 10}), "a"),
                             tagged(Rectangle().frame({.width = 10, .height = 10}), "b")}),
                     {28, 10},
                     {{"a", {0, 0, 10, 10}}, {"b", {18, 0, 10, 10}}}});

    cases.push_back({"a spacer pushes the texts to the edges, keeping the stack's spacing",
                     HStack({tagged(Text("ab"), "left"), Spacer(), tagged(Text("cd"), "right")}),
                     {200, 15.6},
                     {{"left", {0, 0, 13, 15.6}}, {"right", {187, 0, 13, 15.6}}}});

    cases.push_back(
        {"a text is laid out before the rectangle written ahead of it, which takes what the text leaves",
         HStack(VerticalAlignment::top, 0,
                {tagged(Rectangle(), "rect"), tagged(Text("hello world"), "text")}),
         {100, 40},
         // offered 50, the text wraps to "hello" / "world" (32.5 wide, two lines)
         {{"rect", {0, 0, 67.5, 40}}, {"text", {67.5, 0, 32.5, 31.2}}}});

    cases.push_back(
        {"a text beside a spacer has the whole line before the spacer takes the rest",
         HStack(VerticalAlignment::top, 0, {tagged(Text("hello world"), "text"), tagged(Spacer(), "gap")}),
         {100, 15.6},
         {{"text", {0, 0, 71.5, 15.6}}, {"gap", {71.5, 0, 28.5, 0}}}});

    cases.push_back({"a text above a spacer wraps onto the lines it needs while the column has the height",
                     VStack(HorizontalAlignment::leading, 0,
                            {tagged(Text("hello world"), "text"), Spacer(),
                             tagged(Rectangle().frame({.width = 40, .height = 20}), "footer")}),
                     {40, 60},
                     {{"text", {0, 0, 32.5, 31.2}}, {"footer", {0, 40, 40, 20}}}});

    cases.push_back(
        {"texts that do not fit: the less flexible stays whole, the other is shortened to the rest",
         HStack(VerticalAlignment::top, 0,
                {tagged(Text("abcdefghijklmnop").lineLimit(1), "name"), Spacer(),
                 tagged(Text("$12"), "amount")}),
         {80, 15.6},
         {{"name", {0, 0, 58.5, 15.6}}, {"amount", {60.5, 0, 19.5, 15.6}}}});

    cases.push_back({"spacers share what the other children leave",
                     HStack(VerticalAlignment::center, 0,
                            {tagged(Spacer(), "before"), Rectangle().frame({.width = 20, .height = 10}),
                             tagged(Spacer(), "after")}),
                     {100, 10},
                     {{"before", {0, 5, 40, 0}}, {"after", {60, 5, 40, 0}}}});

    cases.push_back(
        {"a frame that only wants what is left yields like a spacer",
         HStack(VerticalAlignment::top, 0,
                {tagged(Text("hello world"), "text"), tagged(View().frame({.maxWidth = infinity}), "rest")}),
         {100, 15.6},
         {{"text", {0, 0, 71.5, 15.6}}, {"rest", {71.5, 0, 28.5, 0}}}});

    cases.push_back(
        {"a VStack's spacer keeps its minimum and takes the free height",
         VStack(HorizontalAlignment::leading, 0,
                {tagged(Rectangle().frame({.width = 10, .height = 20}), "top"), tagged(Spacer(6), "gap"),
                 tagged(Rectangle().frame({.width = 30, .height = 20}), "bottom")}),
         {30, 100},
         {{"top", {0, 0, 10, 20}}, {"gap", {0, 20, 0, 60}}, {"bottom", {0, 80, 30, 20}}}});

    cases.push_back({"a spacer never goes below its minimum, even when the stack overflows",
                     VStack(HorizontalAlignment::leading, 0,
                            {Rectangle().frame({.height = 90}), tagged(Spacer(6), "gap"),
                             Rectangle().frame({.height = 20})}),
                     {30, 100},
                     {{"gap", {0, -8 + 90, 0, 6}}}});

    cases.push_back({"HStack alignment top, centre and bottom",
                     VStack(HorizontalAlignment::leading, 0,
                            {HStack(VerticalAlignment::top, 0,
                                    {Rectangle().frame({.width = 10, .height = 30}),
                                     tagged(Rectangle().frame({.width = 10, .height = 10}), "top")}),
                             HStack(VerticalAlignment::center, 0,
                                    {Rectangle().frame({.width = 10, .height = 30}),
                                     tagged(Rectangle().frame({.width = 10, .height = 10}), "center")}),
                             HStack(VerticalAlignment::bottom, 0,
                                    {Rectangle().frame({.width = 10, .height = 30}),
                                     tagged(Rectangle().frame({.width = 10, .height = 10}), "bottom")})}),
                     {20, 90},
                     {{"top", {10, 0, 10, 10}}, {"center", {10, 40, 10, 10}}, {"bottom", {10, 80, 10, 10}}}});

    cases.push_back({"VStack alignment leading and trailing",
                     VStack(HorizontalAlignment::leading, 0,
                            {Rectangle().frame({.width = 40, .height = 10}),
                             tagged(Rectangle().frame({.width = 10, .height = 10}), "leading"),
                             VStack(HorizontalAlignment::trailing, 0,
                                    {Rectangle().frame({.width = 40, .height = 10}),
                                     tagged(Rectangle().frame({.width = 10, .height = 10}), "trailing")})}),
                     {40, 40},
                     {{"leading", {0, 10, 10, 10}}, {"trailing", {30, 30, 10, 10}}}});

    cases.push_back(
        {"ForEach and Group children stand in the stack as if written there",
         HStack(VerticalAlignment::center, 0,
                {Group({Rectangle(), Rectangle()}),
                 ForEach(std::vector<int>{1, 2},
                         [](int i) { return i == 2 ? tagged(Rectangle(), "fourth") : Rectangle(); })}),
         {200, 10},
         {{"fourth", {150, 0, 50, 10}}}});

    cases.push_back({"an empty view takes no place and no spacing",
                     HStack(VerticalAlignment::center, 10, {View(), tagged(Rectangle(), "only"), Group({})}),
                     {200, 10},
                     {{"only", {0, 0, 200, 10}}}});
    return cases;
}

TEST(StackLayout, PlacesChildrenByTheProposalRules) {
    for (const StackCase& c : stackCases()) {
        SCOPED_TRACE(c.name);
        const LayoutResult result = layOut(c.view, c.canvas);
        for (const auto& [identifier, expected] : c.expected) {
            const Rect frame = frameOf(result, identifier);
            EXPECT_NEAR(frame.x, expected.x, 1e-9) << identifier;
            EXPECT_NEAR(frame.y, expected.y, 1e-9) << identifier;
            EXPECT_NEAR(frame.width, expected.width, 1e-9) << identifier;
            EXPECT_NEAR(frame.height, expected.height, 1e-9) << identifier;
        }
    }
}

struct FrameCase {
    const char* name;
    View view; // tagged "content"; laid out in a 200 × 100 canvas
    Rect expected;
};

std::vector<FrameCase> frameCases() {
    const auto text = [] { return tagged(Text("ab"), "content"); }; // 13 × 15.6
    // A column as wide as the canvas (the blank below takes the whole width), content at the top.
    const auto stack = [](View v) {
        return VStack(HorizontalAlignment::leading, 0, {v, Spacer(), View().frame({.maxWidth = infinity})});
    };
    return {
        {"a frame of maximum width infinity takes the whole width and centres its content",
         stack(text().frame({.maxWidth = infinity})),
         {93.5, 0, 13, 15.6}},
        {"with a leading alignment the content sits at the leading edge",
         stack(text().frame({.maxWidth = infinity, .alignment = Alignment::leading})),
         {0, 0, 13, 15.6}},
        {"a finite maximum width above the content takes the offer clamped to it",
         stack(text().frame({.maxWidth = 100, .alignment = Alignment::trailing})),
         {87, 0, 13, 15.6}},
        {"a minimum width wider than the content",
         stack(text().frame({.minWidth = 50, .alignment = Alignment::leading}).frame({.maxWidth = 50})),
         {0, 0, 13, 15.6}},
        {"a fixed size is exactly that size",
         stack(tagged(Rectangle(), "content").frame({.width = 7, .height = 7})),
         {0, 0, 7, 7}},
        {"a fixed height leaves the width to the content",
         stack(tagged(Rectangle(), "content").frame({.height = 26})),
         {0, 0, 200, 26}},
        {"a frame filling both axes with top-leading alignment puts the content in the corner",
         text().frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
         {0, 0, 13, 15.6}},
        {"a frame filling both axes with bottom-trailing alignment",
         text().frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::bottomTrailing}),
         {187, 84.4, 13, 15.6}},
    };
}

TEST(FrameLayout, SizesAndAlignsItsContent) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.name);
        const Rect frame = frameOf(layOut(c.view, {200, 100}), "content");
        EXPECT_NEAR(frame.x, c.expected.x, 1e-9);
        EXPECT_NEAR(frame.y, c.expected.y, 1e-9);
        EXPECT_NEAR(frame.width, c.expected.width, 1e-9);
        EXPECT_NEAR(frame.height, c.expected.height, 1e-9);
    }
}

TEST(RootLayout, CentresTheViewInTheCanvas) {
    const LayoutResult result =
        layOut(tagged(Rectangle().frame({.width = 20, .height = 10}), "r"), {100, 50});
    const Rect frame = frameOf(result, "r");
    EXPECT_DOUBLE_EQ(frame.x, 40);
    EXPECT_DOUBLE_EQ(frame.y, 20);
    EXPECT_EQ(result.displayList.size, (Size{100, 50}));
}

} // namespace
} // namespace swiftui
