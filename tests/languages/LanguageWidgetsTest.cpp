// The five sample widgets, a budget row and the empty state laid out in the user's language: the texts
// as drawn (through the display list), translated where a catalogue exists and as written where none
// does, each whole: nothing cut that fits in English.
#include "data/Snapshot.h"
#include "platform/foundation/Date.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "tests/languages/SampleClock.h"
#include "tests/languages/UserLanguage.h"
#include "timeline/Entry.h"
#include "views/Empty.h"
#include "views/Palette.h"
#include "views/TotalView.h"
#include "widgets/TessaroWidgets.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaro::testing {
namespace {

using widgetkit::WidgetFamily;

struct DrawnWidget {
    std::string name;
    WidgetFamily family;
    swiftui::DisplayList list;
};

swiftui::DisplayList draw(const swiftui::View& view, WidgetFamily family, const std::string& name) {
    static const render::PangoTextMeasurer measurer;
    swiftui::DisplayList list = widgetkit::renderWidget(view, family, kNow, measurer);
    // TESSARO_VIEW_DUMP=dir keeps a picture of each widget drawn, to look at.
    if (const char* dir = std::getenv("TESSARO_VIEW_DUMP")) {
        render::writePng(list, 2, std::string(dir) + "/" + name + ".png");
    }
    return list;
}

Snapshot withBudget() {
    const Snapshot s = Snapshot::preview();
    return Snapshot(s.updatedAt(), s.currency(), s.month(), s.total(), s.forecast(), s.prevMonthTotal(), 3000,
                    false, s.series(), s.categories(), s.sources());
}

// Every widget in every family, from the sample as the gallery shows it, then a medium Total with a
// budget and the empty state.
std::vector<DrawnWidget> drawAll(const std::string& language) {
    std::vector<DrawnWidget> drawn;
    for (const widgetkit::WidgetConfiguration& widget : TessaroWidgets().body()) {
        for (WidgetFamily family : widget.supportedFamilies()) {
            const std::string name =
                language + "-" + widget.kind() + "-" + std::string(widgetkit::name(family));
            const widgetkit::WidgetEntry entry = widget.placeholder({true, family, {}});
            drawn.push_back({name, family, draw(entry.content, family, name)});
        }
    }
    const std::string budget = language + "-budget";
    drawn.push_back({budget, WidgetFamily::systemMedium,
                     draw(TotalView(Entry{kNow, withBudget()}), WidgetFamily::systemMedium, budget)});
    const std::string empty = language + "-empty";
    drawn.push_back({empty, WidgetFamily::systemSmall,
                     draw(TotalView(Entry{kNow, std::nullopt}), WidgetFamily::systemSmall, empty)});
    return drawn;
}

std::vector<swiftui::TextRun> runs(const swiftui::DisplayList& list) {
    std::vector<swiftui::TextRun> found;
    for (const swiftui::DisplayCommand& command : list.commands) {
        if (const auto* run = std::get_if<swiftui::TextRun>(&command)) {
            found.push_back(*run);
        }
    }
    return found;
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

struct LanguageCase {
    const char* name;
    const char* lang;     // LANG
    const char* language; // LANGUAGE, or nothing
    std::vector<std::string> displayNames;
    std::vector<std::string> texts; // each drawn somewhere, exactly
    const char* ago;                // the word after the elapsed time
    bool rightToLeft;               // the widgets mirrored
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c) {
    return out << c.name;
}

class LanguageWidgets : public ::testing::TestWithParam<LanguageCase> {
protected:
    static void SetUpTestSuite() { makeSampleBeforeNow(); }
};

TEST_P(LanguageWidgets, ShowTheirTextsWholeInTheLanguage) {
    const LanguageCase& c = GetParam();
    const UserLanguage language(c.lang, c.language);

    std::vector<std::string> names;
    for (const widgetkit::WidgetConfiguration& widget : TessaroWidgets().body()) {
        names.push_back(widget.configurationDisplayName().resolved());
        EXPECT_FALSE(widget.description().resolved().empty());
    }
    EXPECT_EQ(names, c.displayNames);

    std::vector<std::string> drawnTexts;
    std::string everything; // every text drawn, without spaces: wrapped paragraphs are found in it
    int agoChecked = 0;
    for (const DrawnWidget& widget : drawAll(c.name)) {
        const double width = widgetkit::WidgetMetrics::size(widget.family).width;
        std::optional<swiftui::TextRun> previous;
        for (const swiftui::TextRun& run : runs(widget.list)) {
            drawnTexts.push_back(run.text);
            everything += withoutSpaces(run.text);
            EXPECT_FALSE(run.text.empty()) << widget.name;
            // Nothing is cut in English, so nothing may be cut in any language.
            EXPECT_EQ(run.text.find("…"), std::string::npos) << widget.name << ": " << run.text;
            EXPECT_GE(run.frame.x, 0) << widget.name << ": " << run.text;
            EXPECT_LE(run.frame.x + run.frame.width, width + 0.01) << widget.name << ": " << run.text;
            // The word after the elapsed time, 4 points after it in reading order, on the same line.
            if (run.text == c.ago && previous && previous->elapsedSince) {
                const double gap = c.rightToLeft ? previous->frame.x - (run.frame.x + run.frame.width)
                                                 : run.frame.x - (previous->frame.x + previous->frame.width);
                EXPECT_NEAR(gap, 4, 0.01) << widget.name;
                EXPECT_NEAR(run.frame.y + run.frame.height / 2,
                            previous->frame.y + previous->frame.height / 2, 0.01)
                    << widget.name;
                ++agoChecked;
            }
            previous = run;
        }
    }
    for (const std::string& text : c.texts) {
        const bool drawnWhole = std::find(drawnTexts.begin(), drawnTexts.end(), text) != drawnTexts.end();
        EXPECT_TRUE(drawnWhole || everything.find(withoutSpaces(text)) != std::string::npos)
            << "\"" << text << "\" not drawn";
    }
    EXPECT_EQ(agoChecked, 3) << "footers: the medium Total, the large Sources and the budget row's";
}

// Mirrored under a right-to-left language: the column's texts start at the right edge, the bars' last
// (lime) bar is at the left end, the rows' swatches are at the right; left to right the other way round.
TEST_P(LanguageWidgets, RunTheWayTheLanguageReads) {
    const LanguageCase& c = GetParam();
    const UserLanguage language(c.lang, c.language);
    const double right = widgetkit::WidgetMetrics::size(WidgetFamily::systemMedium).width - 16;
    for (const DrawnWidget& widget : drawAll(c.name)) {
        if (widget.family != WidgetFamily::systemMedium || widget.name.find("empty") != std::string::npos) {
            continue;
        }
        const double middle = widgetkit::WidgetMetrics::size(widget.family).width / 2;
        const std::vector<swiftui::TextRun> texts = runs(widget.list);
        ASSERT_FALSE(texts.empty());
        // The eyebrow, first drawn, at the leading edge.
        if (c.rightToLeft) {
            EXPECT_NEAR(texts.front().frame.x + texts.front().frame.width, right, 0.01) << widget.name;
        } else {
            EXPECT_NEAR(texts.front().frame.x, 16, 0.01) << widget.name;
        }
        for (const swiftui::DisplayCommand& command : widget.list.commands) {
            const auto* fill = std::get_if<swiftui::FillRect>(&command);
            if (fill == nullptr) {
                continue;
            }
            const bool lastBar = fill->color == Palette::lime();
            const bool swatch =
                fill->frame.width == fill->frame.height && fill->frame.width >= 6 && fill->frame.width < 12;
            if (lastBar || swatch) {
                const bool onTheRight = fill->frame.x > middle;
                EXPECT_EQ(onTheRight, lastBar != c.rightToLeft) << widget.name;
            }
        }
        for (const swiftui::DisplayCommand& command : widget.list.commands) {
            if (const auto* bar = std::get_if<swiftui::ProgressBar>(&command)) {
                EXPECT_EQ(bar->fillsFromRight, c.rightToLeft) << widget.name;
            }
        }
    }
}

const std::vector<std::string> kEnglishNames{"Monthly total", "By category", "Top sources"};
const std::vector<std::string> kEnglishTexts{"On pace for $3,097", "$3,000 budget", "Sample data ·",
                                             "Open Tessaro to see your spend here."};

INSTANTIATE_TEST_SUITE_P(
    Sample, LanguageWidgets,
    ::testing::Values(
        LanguageCase{"English",
                     "en_US.UTF-8",
                     nullptr,
                     kEnglishNames,
                     {"On pace for $3,097", "$3,000 budget", "Sample data ·", "1 hr, 10 min",
                      "SPENT IN OCTOBER", "Open Tessaro to see your spend here."},
                     "ago",
                     false},
        LanguageCase{"German",
                     "de_DE.UTF-8",
                     nullptr,
                     {"Monatssumme", "Nach Kategorie", "Top-Quellen"},
                     {"Prognose: $3,097", "Budget: $3,000", "Beispieldaten ·", "1 Std., 10 Min.",
                      "SPENT IN OKTOBER", "Öffnen Sie Tessaro, um Ihre Ausgaben hier zu sehen."},
                     "her",
                     false},
        LanguageCase{"Japanese",
                     "ja_JP.UTF-8",
                     nullptr,
                     {"今月の合計", "カテゴリ別", "主な請求元"},
                     {"月末見込み $3,097", "予算 $3,000", "サンプルデータ ·", "SPENT IN 10月",
                      "Tessaro を開くと、ここに支出が表示されます。"},
                     "前",
                     false},
        LanguageCase{"Arabic",
                     "ar_EG.UTF-8",
                     nullptr,
                     {"إجمالي الشهر", "حسب الفئة", "أهم المصادر"},
                     {"المتوقع: \u2066$3,097\u2069", "الميزانية: \u2066$3,000\u2069", "بيانات تجريبية ·",
                      "افتح Tessaro لترى إنفاقك هنا."},
                     "مضت",
                     true},
        LanguageCase{"Thai",
                     "th_TH.UTF-8",
                     nullptr,
                     {"ยอดรวมรายเดือน", "ตามหมวดหมู่", "แหล่งหลัก"},
                     {"คาดการณ์ $3,097", "งบประมาณ $3,000", "ข้อมูลตัวอย่าง ·", "SPENT IN ตุลาคม",
                      "เปิด Tessaro เพื่อดูค่าใช้จ่ายของคุณที่นี่"},
                     "ที่แล้ว",
                     false},
        LanguageCase{"Hebrew",
                     "he_IL.UTF-8",
                     nullptr,
                     {"סה״כ חודשי", "לפי קטגוריה", "מקורות מובילים"},
                     {"תחזית: $3,097", "תקציב: $3,000", "נתוני דוגמה ·"},
                     "קודם",
                     true},
        // LANGUAGE is a priority list: the first language with a catalogue wins over LANG, for the
        // texts only; the month keeps following LANG.
        LanguageCase{"PriorityList",
                     "de_DE.UTF-8",
                     "xx:fr:de",
                     {"Total du mois", "Par catégorie", "Principales sources"},
                     {"Prévision\u00a0: $3,097", "Données d’exemple ·", "SPENT IN OKTOBER"},
                     "plus tôt",
                     false},
        // No catalogue for Serbian: the texts as written, the month in Latin letters as the locale says.
        LanguageCase{"NoCatalogue",
                     "sr_RS.UTF-8@latin",
                     nullptr,
                     kEnglishNames,
                     {"On pace for $3,097", "Sample data ·", "SPENT IN OKTOBAR"},
                     "ago",
                     false},
        // A language the system does not know at all, and LANGUAGE under the C locale, which gettext
        // ignores there as everywhere.
        LanguageCase{"UnknownLanguage", "xx_YY.UTF-8", "xx", kEnglishNames, kEnglishTexts, "ago", false},
        LanguageCase{"LanguageUnderC", "C", "de", kEnglishNames, kEnglishTexts, "ago", false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::testing
