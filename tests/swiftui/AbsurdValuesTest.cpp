// Absurd input never crashes or hangs, and every number that reaches the display list is finite.
#include "platform/swiftui/SwiftUI.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "tests/swiftui/LayoutTesting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace swiftui {
namespace {

using testing::allFinite;
using testing::commandsOf;
using testing::layOut;

const double kNaN = std::nan("");

// A body that only ever returns itself.
struct Endless : Modifiers<Endless> {
    View body(const Environment&) const { return VStack({Text("x"), Endless{}}); }
};

struct AbsurdCase {
    const char* name;
    View view;
};

std::vector<AbsurdCase> absurdCases() {
    std::vector<View> many;
    for (int i = 0; i < 10'000; ++i) {
        many.push_back(Rectangle().frame({.height = static_cast<double>(i % 7)}));
    }
    const std::string longText(10'000, 'w');
    std::string longWords;
    for (int i = 0; i < 2'000; ++i) {
        longWords += "word ";
    }
    return {
        {"NaN frame", Rectangle().frame({.width = kNaN, .height = kNaN})},
        {"infinite frame", Rectangle().frame({.width = infinity, .height = infinity})},
        {"negative frame", Rectangle().frame({.width = -5, .height = -100})},
        {"NaN and negative flexible bounds",
         Rectangle().frame({.minWidth = kNaN, .maxWidth = -3, .minHeight = infinity, .maxHeight = kNaN})},
        {"minimum above maximum", Text("abc").frame({.minWidth = 100, .maxWidth = 10})},
        {"NaN spacing and spacer",
         HStack(VerticalAlignment::center, kNaN, {Spacer(kNaN), Text("a"), Spacer(infinity)})},
        {"infinite spacing", VStack(HorizontalAlignment::leading, infinity, {Text("a"), Text("b")})},
        {"negative spacing", HStack(VerticalAlignment::center, -50, {Rectangle(), Rectangle()})},
        {"NaN font size", Text("abc").font(Font::system(kNaN))},
        {"infinite font size", Text("abc").font(Font::system(infinity)).lineLimit(1).minimumScaleFactor(0.5)},
        {"negative font size", Text("abc").font(Font::system(-12))},
        {"NaN tracking and scale factor", Text("abc").tracking(kNaN).minimumScaleFactor(kNaN).lineLimit(1)},
        {"zero and negative scale factors", Text("abcdef").minimumScaleFactor(-1).lineLimit(1)},
        {"negative line limit", Text("abc def").lineLimit(-3)},
        {"NaN colours", Rectangle().fill({kNaN, infinity, -1, kNaN})},
        {"NaN colour of a text and a tint", VStack({Text("x").foregroundStyle({kNaN, kNaN, kNaN, kNaN}),
                                                    ProgressView(0.5).tint({kNaN, 2, -1, 1})})},
        {"NaN share in a geometry reader", GeometryReader([](const GeometryProxy& g) -> View {
             return Rectangle().frame({.width = g.size.width * kNaN});
         })},
        {"10,000 children", VStack(HorizontalAlignment::leading, 1, many)},
        {"a 10,000-character text on one line, shrinking",
         Text(longText).font(Font::system(30)).lineLimit(1).minimumScaleFactor(0.5)},
        {"a 10,000-character text, wrapping", Text(longWords)},
        {"empty texts",
         HStack({Text(""), Text(LocalizedStringKey("")), Text("").lineLimit(1).minimumScaleFactor(0.1)})},
        {"a body that never ends", Endless{}},
    };
}

TEST(AbsurdValues, LayOutToFiniteDisplayLists) {
    const std::vector<Size> canvases{{200, 100}, {0, 0}, {kNaN, kNaN}, {infinity, infinity}, {-10, -10}};
    for (const AbsurdCase& c : absurdCases()) {
        for (const Size canvas : canvases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(canvas.width));
            const LayoutResult result = layOut(c.view, canvas);
            EXPECT_TRUE(allFinite(result.displayList));
        }
    }
}

TEST(AbsurdValues, WidgetStaysFiniteAndInsideItsClip) {
    const testing::FakeTextMeasurer measurer;
    for (const AbsurdCase& c : absurdCases()) {
        SCOPED_TRACE(c.name);
        const DisplayList list = widgetkit::renderWidget(c.view, widgetkit::WidgetFamily::systemMedium,
                                                         foundation::Date(), measurer);
        EXPECT_TRUE(allFinite(list));
        EXPECT_TRUE(std::holds_alternative<PushClip>(list.commands.front()));
        EXPECT_TRUE(std::holds_alternative<PopClip>(list.commands.back()));
    }
}

TEST(AbsurdValues, AHugeTextShrinksThenTruncatesWithinItsWidth) {
    const LayoutResult result =
        layOut(Text(std::string(10'000, 'w')).font(Font::system(30)).lineLimit(1).minimumScaleFactor(0.5),
               {100, 50});
    const auto runs = commandsOf<TextRun>(result.displayList);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.font.size, 15);
    EXPECT_LE(runs[0].frame.width, 100);
    EXPECT_TRUE(runs[0].text.ends_with("…"));
}

} // namespace
} // namespace swiftui
