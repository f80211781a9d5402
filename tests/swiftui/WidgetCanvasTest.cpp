// The widget container: family sizes, margins, background and the rounded clip.
#include "platform/widgetkit/canvas/WidgetCanvas.h"

#include "platform/foundation/ElapsedTime.h"
#include "platform/swiftui/SwiftUI.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "tests/swiftui/LayoutTesting.h"

#include <gtest/gtest.h>

namespace swiftui {
namespace {

using testing::FakeTextMeasurer;
using widgetkit::WidgetFamily;

const foundation::Date kNow = foundation::Date::fromMillisecondsSince1970(1'760'000'000'000);

// Shows the family it finds in its environment, as the widget views read it.
struct FamilyLabel : Modifiers<FamilyLabel> {
    View body(const Environment& environment) const {
        return Text(std::string(widgetkit::name(environment.widgetFamily)));
    }
};

TEST(WidgetCanvas, LaysTheContentOutInsideTheMarginsOnItsBackground) {
    struct Case {
        WidgetFamily family;
        Size size;
    };
    const Color ink{28 / 255.0, 27 / 255.0, 25 / 255.0, 1};
    const FakeTextMeasurer measurer;
    for (const Case& c :
         {Case{WidgetFamily::systemSmall, {170, 170}}, Case{WidgetFamily::systemMedium, {364, 170}},
          Case{WidgetFamily::systemLarge, {364, 382}}}) {
        SCOPED_TRACE(std::string(widgetkit::name(c.family)));
        const View content =
            Group({Rectangle().fill({1, 0, 0, 1}).frame({.maxWidth = infinity, .maxHeight = infinity})})
                .containerBackground(ink, ContainerBackgroundPlacement::widget);
        const DisplayList list = widgetkit::renderWidget(content, c.family, kNow, measurer);
        const Rect whole{0, 0, c.size.width, c.size.height};
        EXPECT_EQ(list.size, c.size);
        ASSERT_EQ(list.commands.size(), 4u);
        const auto* clip = std::get_if<PushClip>(&list.commands[0]);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frame, whole);
        EXPECT_EQ(clip->cornerRadius, 20);
        const auto* background = std::get_if<FillRoundedRect>(&list.commands[1]);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->frame, whole) << "the background fills the margins too";
        EXPECT_EQ(background->color, ink);
        const auto* content_ = std::get_if<FillRect>(&list.commands[2]);
        ASSERT_NE(content_, nullptr);
        EXPECT_EQ(content_->frame, (Rect{16, 16, c.size.width - 32, c.size.height - 32}));
        EXPECT_TRUE(std::holds_alternative<PopClip>(list.commands[3]));
    }
}

TEST(WidgetCanvas, CentresContentThatDoesNotFillTheArea) {
    const FakeTextMeasurer measurer;
    const DisplayList list = widgetkit::renderWidget(Rectangle().frame({.width = 20, .height = 10}),
                                                     WidgetFamily::systemSmall, kNow, measurer);
    const auto fills = testing::commandsOf<FillRect>(list);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].frame, (Rect{75, 80, 20, 10}));
}

TEST(WidgetCanvas, ThePassedFamilyAndClockReachTheViews) {
    const FakeTextMeasurer measurer;
    for (const WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        const auto runs =
            testing::commandsOf<TextRun>(widgetkit::renderWidget(FamilyLabel{}, family, kNow, measurer));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, widgetkit::name(family));
    }
    const auto runs = testing::commandsOf<TextRun>(
        widgetkit::renderWidget(Text(kNow.addingTimeInterval(-65), Text::DateStyle::relative),
                                WidgetFamily::systemSmall, kNow, measurer));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, foundation::elapsedTimeText(kNow.addingTimeInterval(-65), kNow));
}

TEST(WidgetCanvas, TheOutermostContainerBackgroundWinsAndWhiteIsTheDefault) {
    const FakeTextMeasurer measurer;
    const Color outer{0, 0, 1, 1};
    const Color inner{0, 1, 0, 1};
    const View nested = VStack({Text("x").containerBackground(inner, ContainerBackgroundPlacement::widget)})
                            .containerBackground(outer, ContainerBackgroundPlacement::widget);
    const auto backgrounds = testing::commandsOf<FillRoundedRect>(
        widgetkit::renderWidget(nested, WidgetFamily::systemMedium, kNow, measurer));
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0].color, outer);

    const auto plain = testing::commandsOf<FillRoundedRect>(
        widgetkit::renderWidget(Text("x"), WidgetFamily::systemMedium, kNow, measurer));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].color, (Color{1, 1, 1, 1}));
}

TEST(WidgetCanvas, ABareLayoutReportsTheBackgroundWithoutPaintingIt) {
    const LayoutResult result = testing::layOut(
        Rectangle().containerBackground({0, 0, 1, 1}, ContainerBackgroundPlacement::widget), {50, 50});
    ASSERT_TRUE(result.containerBackground.has_value());
    EXPECT_EQ(*result.containerBackground, (Color{0, 0, 1, 1}));
    EXPECT_EQ(testing::commandsOf<FillRoundedRect>(result.displayList).size(), 0u);
}

} // namespace
} // namespace swiftui
