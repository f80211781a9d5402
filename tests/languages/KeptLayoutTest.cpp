// The desktop host keeps each widget's layout while its footer counts time and lays out only the
// footer again. Every widget in every family, with real text, must then list exactly what drawing it
// from nothing at that clock lists, left to right and mirrored.
#include "data/Snapshot.h"
#include "platform/render/DisplayListJson.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "platform/widgetkit/canvas/WidgetLayout.h"
#include "tests/languages/SampleClock.h"
#include "tests/languages/UserLanguage.h"
#include "widgets/TessaroWidgets.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::testing {
namespace {

using widgetkit::WidgetFamily;

struct Language {
    const char* name;
    const char* lang;
    const char* language;
};

class KeptLayoutTest : public ::testing::TestWithParam<Language> {
protected:
    static void SetUpTestSuite() { makeSampleBeforeNow(); }
};

TEST_P(KeptLayoutTest, ListsWhatAFreshLayoutListsAtEveryTick) {
    const UserLanguage language(GetParam().lang, GetParam().language);
    const render::PangoTextMeasurer measurer;
    // Seconds after the sample's update, then a minute, an hour and days later, and the clock set back.
    const foundation::Date updated = Snapshot::preview().updatedAt();
    const std::vector<double> clock{3, 4, 9, 10, 59, 60, 61, 3599, 3600, 3660, 86'400, 172'800, 20, 21};

    for (const widgetkit::WidgetConfiguration& widget : TessaroWidgets().body()) {
        for (const WidgetFamily family : widget.supportedFamilies()) {
            const swiftui::View content = widget.placeholder({true, family, {}}).content;
            // As the desktop host keeps it: the display list only.
            widgetkit::WidgetLayout kept(content, family, updated.addingTimeInterval(clock.front()), measurer,
                                         swiftui::RetainedLayout::Tree::dropped);
            for (const double seconds : clock) {
                const foundation::Date now = updated.addingTimeInterval(seconds);
                kept.retime(now);
                EXPECT_EQ(render::displayListJson(kept.displayList()),
                          render::displayListJson(widgetkit::renderWidget(content, family, now, measurer)))
                    << widget.kind() << " " << widgetkit::name(family) << " at " << seconds << " s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeptLayoutTest,
                         ::testing::Values(Language{"English", "en_US.UTF-8", nullptr},
                                           Language{"Hebrew", "he_IL.UTF-8", "he"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::testing
