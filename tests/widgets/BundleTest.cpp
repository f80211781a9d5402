#include "widgets/TessaroWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using ::testing::ElementsAre;
using widgetkit::WidgetFamily;

TEST(TessaroWidgets, OffersThreeWidgetsAsTheGalleryShowsThem) {
    struct Expected {
        std::string kind;
        std::string displayName;
        std::string description;
        std::vector<WidgetFamily> families;
    };
    const Expected expected[] = {
        {"TessaroTotal",
         "Monthly total",
         "This month's spend, the forecast and the last two weeks.",
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium}},
        {"TessaroCategories",
         "By category",
         "AI models, cloud, databases and communications this month.",
         {WidgetFamily::systemMedium}},
        {"TessaroSources",
         "Top sources",
         "Your biggest bills this month, by source.",
         {WidgetFamily::systemMedium, WidgetFamily::systemLarge}},
    };
    const widgetkit::TupleWidget widgets = TessaroWidgets().body();
    ASSERT_EQ(widgets.size(), 3u);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_EQ(widgets[i].kind(), expected[i].kind);
        EXPECT_EQ(widgets[i].configurationDisplayName().resolved(), expected[i].displayName);
        EXPECT_EQ(widgets[i].description().resolved(), expected[i].description);
        EXPECT_EQ(widgets[i].supportedFamilies(), expected[i].families);
    }
    EXPECT_FALSE(widgets[1].supports(WidgetFamily::systemSmall));
    EXPECT_FALSE(widgets[0].supports(WidgetFamily::systemLarge));
}

TEST(TessaroWidgets, EveryWidgetRendersAnEntryWithoutSnapshot) {
    // The placeholder always carries the sample; the content is built for every request kind.
    for (const widgetkit::WidgetConfiguration& widget : TessaroWidgets().body()) {
        const widgetkit::WidgetEntry placeholder = widget.placeholder({});
        EXPECT_NE(placeholder.content.node(), nullptr) << widget.kind();
        const widgetkit::WidgetTimeline timeline = widget.timeline({});
        ASSERT_EQ(timeline.entries.size(), 1u) << widget.kind();
        EXPECT_EQ(timeline.policy.kind(), widgetkit::TimelineReloadPolicy::Kind::after);
    }
}

} // namespace
} // namespace tessaro
