#include "WidgetTestSupport.h"
#include "platform/foundation/TextCase.h"
#include "views/CategoriesView.h"
#include "views/Palette.h"
#include "views/SourcesView.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using namespace tessaro::testing;
using swiftui::DisplayList;
using swiftui::Rect;
using ::testing::ElementsAre;
using widgetkit::WidgetFamily;

class ListViewsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

const swiftui::Color kTrack = Palette::bone().opacityTimes(0.1);

std::vector<Rect> fillsUnderTracks(const DisplayList& list) {
    // A fill is painted right after its track, at the track's origin.
    std::vector<Rect> fills;
    for (size_t i = 0; i + 1 < list.commands.size(); ++i) {
        const auto* track = std::get_if<swiftui::FillRect>(&list.commands[i]);
        if (track == nullptr || !(track->color == kTrack)) {
            continue;
        }
        // An empty fill may be left out; then the next command is the next row's swatch, elsewhere.
        const auto* fill = std::get_if<swiftui::FillRect>(&list.commands[i + 1]);
        const bool onTrack =
            fill != nullptr && fill->frame.x == track->frame.x && fill->frame.y == track->frame.y;
        fills.push_back(onTrack ? fill->frame : Rect{track->frame.x, track->frame.y, 0, track->frame.height});
    }
    return fills;
}

std::vector<double> barShares(const DisplayList& list) {
    const std::vector<Rect> tracks = rectsOf(list, kTrack);
    const std::vector<Rect> fills = fillsUnderTracks(list);
    std::vector<double> result;
    for (size_t i = 0; i < tracks.size() && i < fills.size(); ++i) {
        EXPECT_DOUBLE_EQ(fills[i].x, tracks[i].x);
        result.push_back(fills[i].width / tracks[i].width);
    }
    return result;
}

std::vector<Snapshot::Category> categories(int count, double each) {
    std::vector<Snapshot::Category> list;
    for (int i = 0; i < count; ++i) {
        // Put together piece by piece: GCC 12 at -O3 warns falsely about "literal" + a temporary string.
        std::string id = "c";
        id += std::to_string(i);
        std::string name = "Category ";
        name += std::to_string(i);
        list.emplace_back(id, name, each, "#3f7bff");
    }
    return list;
}

std::vector<Snapshot::Source> sources(std::vector<double> totals) {
    std::vector<Snapshot::Source> list;
    for (size_t i = 0; i < totals.size(); ++i) {
        list.emplace_back("Source " + std::to_string(i), totals[i], "#e8622a");
    }
    return list;
}

TEST_F(ListViewsTest, CategoriesSampleShowsFourRowsSharingTheTotal) {
    const DisplayList list = draw(CategoriesView(sampleEntry()), WidgetFamily::systemMedium);
    EXPECT_THAT(textStrings(list),
                ElementsAre("BY CATEGORY · OCTOBER", "$2,597", "AI models", "$1,576", "Cloud", "$874",
                            "Databases", "$107", "Communications", "$40"));
    const std::vector<double> got = barShares(list);
    ASSERT_EQ(got.size(), 4u);
    const double expected[] = {0.6069, 0.3365, 0.0412, 0.0154};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i], expected[i], 5e-5) << i;
    }
    // Rows start under the header and stay at the top; the amount is bold 12 in bone.
    const auto header = findText(list, "$2,597");
    EXPECT_EQ(header->style.font.weight, swiftui::Font::Weight::bold);
    EXPECT_DOUBLE_EQ(header->style.font.size, 12);
    EXPECT_NEAR(header->frame.maxX(), 364 - 16, 1e-6);
    EXPECT_LT(rectsOf(list, kTrack).back().maxY(), 170 - 16 - 10);
    EXPECT_TRUE(findText(list, "$1,576")->style.monospacedDigits);
}

TEST_F(ListViewsTest, CategoriesRowsAndShares) {
    struct Case {
        const char* name;
        double total;
        std::vector<Snapshot::Category> categories;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {"one category", 100, categories(1, 25), {0.25}},
        {"six categories draw the first four", 100, categories(6, 10), {0.1, 0.1, 0.1, 0.1}},
        {"zero total gives empty bars", 0, categories(2, 10), {0, 0}},
        {"negative total gives empty bars", -5, categories(2, 10), {0, 0}},
        {"a category above the total fills its bar", 10, categories(1, 30), {1}},
    };
    for (const Case& c : cases) {
        const DisplayList list =
            draw(CategoriesView(Entry{kNow, makeSnapshot({.total = c.total, .categories = c.categories})}),
                 WidgetFamily::systemMedium);
        const std::vector<double> got = barShares(list);
        ASSERT_EQ(got.size(), c.shares.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.shares[i], 1e-9) << c.name << " row " << i;
        }
    }
    const DisplayList six =
        draw(CategoriesView(Entry{kNow, makeSnapshot({.total = 60, .categories = categories(6, 10)})}),
             WidgetFamily::systemMedium);
    EXPECT_TRUE(findText(six, "$60")); // the header keeps the whole month's total
    EXPECT_FALSE(findText(six, "Category 4"));
}

TEST_F(ListViewsTest, SourcesLayoutByFamily) {
    struct Case {
        const char* name;
        WidgetFamily family;
        std::optional<WidgetFamily> size;
        size_t sourceCount;
        size_t rows;
        bool footer;
    };
    const Case cases[] = {
        {"medium, six sources", WidgetFamily::systemMedium, std::nullopt, 6, 3, false},
        {"large, six sources", WidgetFamily::systemLarge, std::nullopt, 6, 6, true},
        {"large, ten sources", WidgetFamily::systemLarge, std::nullopt, 10, 8, true},
        {"large size in a medium widget", WidgetFamily::systemMedium, WidgetFamily::systemLarge, 10, 8, true},
        {"medium size in a large widget", WidgetFamily::systemLarge, WidgetFamily::systemMedium, 10, 3,
         false},
    };
    for (const Case& c : cases) {
        std::vector<double> totals(c.sourceCount, 50);
        const Snapshot snapshot = makeSnapshot({.total = 1234, .sources = sources(totals)});
        const DisplayList list = draw(SourcesView(Entry{kNow, snapshot}, c.size), c.family);
        EXPECT_EQ(rectsOf(list, kTrack).size(), c.rows) << c.name;
        EXPECT_EQ(findText(list, "ago").has_value(), c.footer) << c.name;
        EXPECT_TRUE(findText(list, "$1,234")) << c.name;
    }
}

TEST_F(ListViewsTest, SourcesRowSpacingAndFooterPlacement) {
    const DisplayList medium = draw(SourcesView(sampleEntry()), WidgetFamily::systemMedium);
    const DisplayList large = draw(SourcesView(sampleEntry()), WidgetFamily::systemLarge);
    const auto gap = [](const DisplayList& list) {
        const std::vector<Rect> tracks = rectsOf(list, kTrack);
        // From the bottom of one row's bar to the top of the next row's swatch line.
        const auto second = findText(list, "AWS · production");
        return second->frame.y - tracks[0].maxY();
    };
    EXPECT_NEAR(gap(medium), 7, 2.5);
    EXPECT_NEAR(gap(large), 12, 2.5);
    EXPECT_GT(gap(large) - gap(medium), 4.9);
    EXPECT_NEAR(findText(large, "ago")->frame.maxY(), 382 - 16, 0.5);
}

TEST_F(ListViewsTest, SourcesBarsAgainstTheFirstSource) {
    struct Case {
        const char* name;
        std::vector<double> totals;
        std::vector<double> shares;
    };
    const Case cases[] = {
        {"sample",
         {999, 799, 484, 94, 86, 59},
         {1, 799.0 / 999, 484.0 / 999, 94.0 / 999, 86.0 / 999, 59.0 / 999}},
        {"below one keeps a divisor of one", {0.5, 0.25}, {0.5, 0.25}},
        {"a later source above the first fills its bar", {100, 300}, {1, 1}},
        {"negative totals show empty bars", {-10, 5}, {0, 1}},
    };
    for (const Case& c : cases) {
        const Snapshot snapshot = makeSnapshot({.sources = sources(c.totals)});
        const DisplayList list = draw(SourcesView(Entry{kNow, snapshot}), WidgetFamily::systemLarge);
        const std::vector<double> got = barShares(list);
        ASSERT_EQ(got.size(), c.shares.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.shares[i], 1e-9) << c.name << " row " << i;
        }
    }
}

TEST_F(ListViewsTest, SourcesSampleRows) {
    const DisplayList medium = draw(SourcesView(sampleEntry()), WidgetFamily::systemMedium);
    EXPECT_THAT(textStrings(medium), ElementsAre("TOP SOURCES · OCTOBER", "$2,597", "Anthropic", "$999",
                                                 "AWS · production", "$799", "OpenAI", "$484"));
    const DisplayList large = draw(SourcesView(sampleEntry()), WidgetFamily::systemLarge);
    EXPECT_TRUE(findText(large, "DigitalOcean"));
    EXPECT_TRUE(findText(large, "Sample data ·"));
}

// The header's eyebrow gets the line the total leaves it: every month of these languages, with small
// and large totals, stays whole on one line in every list widget.
struct HeaderCase {
    const char* name;
    const char* locale;
    double total;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class ListHeaderTest : public ::testing::TestWithParam<HeaderCase> {
protected:
    void SetUp() override { setenv("LC_ALL", GetParam().locale, 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

TEST_P(ListHeaderTest, EyebrowIsWholeOnOneLine) {
    const HeaderCase& c = GetParam();
    struct Widget {
        const char* name;
        std::string title;
        WidgetFamily family;
    };
    const Widget widgets[] = {
        {"medium Sources", "Top sources · ", WidgetFamily::systemMedium},
        {"large Sources", "Top sources · ", WidgetFamily::systemLarge},
        {"medium Categories", "By category · ", WidgetFamily::systemMedium},
    };
    for (int month = 1; month <= 12; ++month) {
        const std::string monthText = (month < 10 ? "2026-0" : "2026-") + std::to_string(month);
        const Snapshot snapshot = makeSnapshot({.total = c.total, .month = monthText});
        ASSERT_FALSE(snapshot.monthName().empty()) << monthText;
        const std::string eyebrow = foundation::uppercased(snapshot.monthName());
        for (const Widget& widget : widgets) {
            const Entry entry{kNow, snapshot};
            const DisplayList list = widget.title.starts_with("Top")
                                         ? draw(SourcesView(entry), widget.family)
                                         : draw(CategoriesView(entry), widget.family);
            const std::vector<swiftui::TextRun> runs = texts(list);
            ASSERT_GE(runs.size(), 2u);
            const std::string expected = foundation::uppercased(widget.title) + eyebrow;
            EXPECT_EQ(runs[0].text, expected) << widget.name << ", " << monthText;
            EXPECT_EQ(runs[1].text, snapshot.money(c.total)) << widget.name << ", " << monthText;
            EXPECT_LE(runs[0].frame.maxX() + 8, runs[1].frame.x + 1e-6) << widget.name << ", " << monthText;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MonthsAndTotals, ListHeaderTest,
    ::testing::Values(
        HeaderCase{"en_sample", "en_US.UTF-8", 2597.26}, HeaderCase{"en_10k", "en_US.UTF-8", 10000},
        HeaderCase{"en_1M", "en_US.UTF-8", 1000000}, HeaderCase{"de_sample", "de_DE.UTF-8", 2597.26},
        HeaderCase{"de_10k", "de_DE.UTF-8", 10000}, HeaderCase{"de_1M", "de_DE.UTF-8", 1000000},
        HeaderCase{"fr_sample", "fr_FR.UTF-8", 2597.26}, HeaderCase{"fr_10k", "fr_FR.UTF-8", 10000},
        HeaderCase{"fr_1M", "fr_FR.UTF-8", 1000000}, HeaderCase{"pl_sample", "pl_PL.UTF-8", 2597.26},
        HeaderCase{"pl_10k", "pl_PL.UTF-8", 10000}, HeaderCase{"pl_1M", "pl_PL.UTF-8", 1000000},
        HeaderCase{"fi_sample", "fi_FI.UTF-8", 2597.26}, HeaderCase{"fi_10k", "fi_FI.UTF-8", 10000},
        HeaderCase{"fi_1M", "fi_FI.UTF-8", 1000000}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// Row names get the room the swatch, spacing and amount leave; only a longer name is shortened, and
// then it reaches almost to the amount.
TEST_F(ListViewsTest, RowNamesUseTheRoomTheAmountLeaves) {
    struct Case {
        const char* name;
        std::string source;
        bool whole;
    };
    const Case cases[] = {
        {"region in brackets", "AWS · production (us-east-1)", true},
        {"two-part name", "Google Cloud · analytics", true},
        {"fills most of the line", "Vercel · marketing site and docs previews", true},
        {"longer than the line",
         "Microsoft Azure · data platform ingestion cluster (west-europe) with its replicas", false},
    };
    for (const Case& c : cases) {
        const Snapshot snapshot =
            makeSnapshot({.sources = std::vector<Snapshot::Source>{{c.source, 999, "#e8622a"}}});
        const DisplayList list = draw(SourcesView(Entry{kNow, snapshot}), WidgetFamily::systemMedium);
        const std::vector<swiftui::TextRun> runs = texts(list);
        ASSERT_EQ(runs.size(), 4u) << c.name;
        const swiftui::TextRun& name = runs[2];
        const swiftui::TextRun& amount = runs[3];
        EXPECT_EQ(amount.text, "$999") << c.name;
        EXPECT_NEAR(amount.frame.maxX(), 364 - 16, 1e-6) << c.name;
        EXPECT_LE(name.frame.maxX(), amount.frame.x) << c.name;
        if (c.whole) {
            EXPECT_EQ(name.text, c.source) << c.name;
        } else {
            EXPECT_TRUE(name.text.ends_with("…")) << c.name << ": " << name.text;
            // Two stack spacings (name, spacer, amount) and less than one more character.
            EXPECT_GT(name.frame.maxX(), amount.frame.x - 2 * 6 - 8) << c.name << ": " << name.text;
        }
    }
}

TEST_F(ListViewsTest, EmptyListsAndMissingSnapshotsDrawEmpty) {
    const Snapshot noCategories = makeSnapshot({.categories = std::vector<Snapshot::Category>{}});
    const Snapshot noSources = makeSnapshot({.sources = std::vector<Snapshot::Source>{}});
    const std::vector<std::pair<const char*, DisplayList>> cases = {
        {"categories without snapshot",
         draw(CategoriesView(Entry{kNow, std::nullopt}), WidgetFamily::systemMedium)},
        {"categories empty", draw(CategoriesView(Entry{kNow, noCategories}), WidgetFamily::systemMedium)},
        {"sources without snapshot", draw(SourcesView(Entry{kNow, std::nullopt}), WidgetFamily::systemLarge)},
        {"sources empty", draw(SourcesView(Entry{kNow, noSources}), WidgetFamily::systemMedium)},
    };
    for (const auto& [name, list] : cases) {
        EXPECT_THAT(textStrings(list), ElementsAre("TESSARO", "Open Tessaro to see your spend here."))
            << name;
        EXPECT_EQ(background(list), Palette::ink()) << name;
    }
}

} // namespace
} // namespace tessaro
