// Text measuring, wrapping, shrinking and truncation with the fake measurer: a character is 0.5 × the
// font size wide (plus tracking), a line 1.2 × the font size high.
#include "platform/foundation/ElapsedTime.h"
#include "platform/swiftui/SwiftUI.h"
#include "tests/swiftui/LayoutTesting.h"

#include <gtest/gtest.h>

namespace swiftui {
namespace {

using testing::commandsOf;
using testing::layOut;

struct TextCase {
    const char* name;
    View text;         // a single Text with its modifiers
    double width;      // offered width
    std::string shown; // lines as drawn, joined with "\n"
    double fontSize;   // as drawn
    Size size;
};

std::vector<TextCase> textCases() {
    const Font f10 = Font::system(10);
    const Font f30 = Font::system(30, Font::Weight::bold);
    return {
        {"fits on one line at its size", Text("abcd").font(f10), 100, "abcd", 10, {20, 12}},
        {"without a line limit it wraps at the width",
         Text("aaaa bbbb").font(f10),
         30,
         "aaaa\nbbbb",
         10,
         {20, 24}},
        {"lineLimit(1) never wraps and ends with an ellipsis",
         Text("abcdefghij").font(f10).lineLimit(1),
         30,
         "abcde…",
         10,
         {30, 12}},
        {"lineLimit(2) wraps once, then truncates",
         Text("aaaa bbbb cccc").font(f10).lineLimit(2),
         30,
         "aaaa\nbbbb…",
         10,
         {25, 24}},
        {"a 30-point text in a 60-point line shrinks to half and then ends with an ellipsis",
         Text("$1,234,567").font(f30).minimumScaleFactor(0.5).lineLimit(1),
         60,
         "$1,234,…",
         15,
         {60, 18}},
        {"a text that fits at its size does not shrink",
         Text("abcdefghij").font(f30).minimumScaleFactor(0.5).lineLimit(1),
         150,
         "abcdefghij",
         30,
         {150, 36}},
        {"without a line limit the scale factor does not apply",
         Text("abcdefghij").font(f10).minimumScaleFactor(0.5),
         30,
         "abcdef\nghij",
         10,
         {30, 24}},
        {"tracking adds to every character", Text("abc").font(f10).tracking(2), 100, "abc", 10, {21, 12}},
        {"an empty text is one empty line", Text("").font(f10), 100, "", 10, {0, 12}},
        {"a text offered no width keeps the ellipsis",
         Text("abc").font(f10).lineLimit(1),
         0,
         "…",
         10,
         {0, 12}},
    };
}

TEST(TextLayout, WrapsShrinksAndTruncatesByItsSettings) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        const LayoutResult result =
            layOut(VStack(HorizontalAlignment::leading, 0, {c.text.accessibilityIdentifier("t"), Spacer()}),
                   {c.width, 100});
        const LaidOutView* text = result.root.find("t");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_NEAR(text->fontSize, c.fontSize, 1e-9);
        EXPECT_NEAR(text->frame.width, c.size.width, 1e-9);
        EXPECT_NEAR(text->frame.height, c.size.height, 1e-9);
        for (const TextRun& run : commandsOf<TextRun>(result.displayList)) {
            EXPECT_NEAR(run.style.font.size, c.fontSize, 1e-9) << "runs carry the size as drawn";
        }
    }
}

TEST(TextLayout, ShrinksToTheLargestSizeThatFits) {
    // Ten characters fit 120 points at 24 points (10 × 12); the bisection lands just below.
    const LayoutResult result = layOut(Text("abcdefghij")
                                           .font(Font::system(30))
                                           .minimumScaleFactor(0.5)
                                           .lineLimit(1)
                                           .accessibilityIdentifier("t"),
                                       {120, 50});
    const LaidOutView* text = result.root.find("t");
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->fontSize, 24);
    EXPECT_GT(text->fontSize, 23.99);
    EXPECT_EQ(text->text, "abcdefghij");
}

TEST(TextLayout, RunsCarryTheInheritedStyle) {
    const Color grey{0.5, 0.5, 0.5, 1};
    const Color red{1, 0, 0, 0.5};
    const View tree =
        HStack({
                   Text("a"),
                   Text("b").font(Font::system(20, Font::Weight::semibold)).foregroundStyle(red),
                   Text("123").monospacedDigit().tracking(1.1),
               })
            .font(Font::system(9))
            .foregroundStyle(grey);
    const std::vector<TextRun> runs = commandsOf<TextRun>(layOut(tree, {300, 50}).displayList);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].style.font, Font::system(9));
    EXPECT_EQ(runs[0].style.color, grey);
    EXPECT_EQ(runs[1].style.font, Font::system(20, Font::Weight::semibold)) << "the innermost setting wins";
    EXPECT_EQ(runs[1].style.color, red);
    EXPECT_TRUE(runs[2].style.monospacedDigits);
    EXPECT_DOUBLE_EQ(runs[2].style.tracking, 1.1);
    EXPECT_FALSE(runs[0].style.monospacedDigits);
    EXPECT_FALSE(runs[0].elapsedSince.has_value());
}

TEST(TextLayout, DefaultsToBlackAtThirteenPoints) {
    const std::vector<TextRun> runs = commandsOf<TextRun>(layOut(Text("x"), {100, 50}).displayList);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(runs[0].style.font.size, 13);
}

TEST(TextLayout, RelativeDateShowsTheElapsedTimeAndKeepsItsDate) {
    const foundation::Date updated = foundation::Date::fromMillisecondsSince1970(1'700'000'000'000);
    Environment environment;
    environment.now = updated.addingTimeInterval(2 * 3600 + 5 * 60);
    const std::vector<TextRun> runs = commandsOf<TextRun>(
        layOut(Text(updated, Text::DateStyle::relative), {300, 50}, environment).displayList);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, foundation::elapsedTimeText(updated, environment.now));
    ASSERT_TRUE(runs[0].elapsedSince.has_value());
    EXPECT_EQ(*runs[0].elapsedSince, updated);
}

TEST(TextLayout, LocalizedTextWithoutTranslationShowsAsWritten) {
    const std::vector<TextRun> runs = commandsOf<TextRun>(
        layOut(Text(LocalizedStringKey("On pace for %@", {"$3,097"})), {300, 50}).displayList);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "On pace for $3,097");
}

TEST(TextLayout, LinesAreDrawnAtTheTextsPlace) {
    const LayoutResult result = layOut(
        VStack(HorizontalAlignment::leading, 0,
               {Rectangle().frame({.width = 40, .height = 10}), Text("aaaa bbbb").font(Font::system(10))}),
        {40, 34});
    const std::vector<TextRun> runs = commandsOf<TextRun>(result.displayList);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].frame, (Rect{0, 10, 20, 12}));
    EXPECT_EQ(runs[1].frame, (Rect{0, 22, 20, 12}));
}

} // namespace
} // namespace swiftui

namespace swiftui {
namespace {

TEST(TextLayout, GivesUpLinesTheHeightCannotHold) {
    // Four lines of five characters at 10 points (12 high each); a frame offers room for some of them.
    struct Case {
        const char* name;
        double height;
        std::size_t lines;
    };
    const Case cases[] = {
        {"room for all", 48, 4},
        {"room for two and a half", 30, 2},
        {"no room keeps one line", 5, 1},
    };
    for (const Case& c : cases) {
        const LayoutResult result =
            testing::layOut(Text("aaaa bbbb cccc dddd")
                                .font(Font::system(10))
                                .accessibilityIdentifier("t")
                                .frame({.width = 25, .height = c.height, .alignment = Alignment::topLeading}),
                            {100, 100});
        const auto runs = testing::commandsOf<TextRun>(result.displayList);
        ASSERT_EQ(runs.size(), c.lines) << c.name;
        if (c.lines < 4) {
            EXPECT_TRUE(runs.back().text.ends_with("…")) << c.name;
        }
    }
}

} // namespace
} // namespace swiftui
