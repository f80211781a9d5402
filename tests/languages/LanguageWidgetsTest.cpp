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
#include "tests/languages/UserLanguage.h"
#include "timeline/Entry.h"
#include "views/Empty.h"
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

const foundation::Date kNow =
    foundation::Date::fromMillisecondsSince1970(1'792'056'600'000); // 2026-10-15T09:30Z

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
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c) {
    return out << c.name;
}

class LanguageWidgets : public ::testing::TestWithParam<LanguageCase> {
protected:
    static void SetUpTestSuite() {
        // The sample was "updated" when first built: 1 hr, 10 min before the widgets' clock.
        foundation::fixClock(kNow.addingTimeInterval(-4200));
        (void)Snapshot::preview();
    }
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
            // The word after the elapsed time, 4 points after it, on the same line.
            if (run.text == c.ago && previous && previous->elapsedSince) {
                EXPECT_NEAR(run.frame.x, previous->frame.x + previous->frame.width + 4, 0.01) << widget.name;
            }
            previous = run;
        }
    }
    for (const std::string& text : c.texts) {
        const bool drawnWhole = std::find(drawnTexts.begin(), drawnTexts.end(), text) != drawnTexts.end();
        EXPECT_TRUE(drawnWhole || everything.find(withoutSpaces(text)) != std::string::npos)
            << "\"" << text << "\" not drawn";
    }
    EXPECT_NE(std::find(drawnTexts.begin(), drawnTexts.end(), c.ago), drawnTexts.end()) << c.ago;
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
                     "ago"},
        LanguageCase{"German",
                     "de_DE.UTF-8",
                     nullptr,
                     {"Monatssumme", "Nach Kategorie", "Top-Quellen"},
                     {"Prognose: $3,097", "Budget: $3,000", "Beispieldaten ·", "1 Std., 10 Min.",
                      "SPENT IN OKTOBER", "Öffnen Sie Tessaro, um Ihre Ausgaben hier zu sehen."},
                     "her"},
        LanguageCase{"Japanese",
                     "ja_JP.UTF-8",
                     nullptr,
                     {"今月の合計", "カテゴリ別", "主な請求元"},
                     {"月末見込み $3,097", "予算 $3,000", "サンプルデータ ·", "SPENT IN 10月",
                      "Tessaro を開くと、ここに支出が表示されます。"},
                     "前"},
        LanguageCase{"Arabic",
                     "ar_EG.UTF-8",
                     nullptr,
                     {"إجمالي الشهر", "حسب الفئة", "أهم المصادر"},
                     {"المتوقع: \u2066$3,097\u2069", "الميزانية: \u2066$3,000\u2069", "بيانات تجريبية ·",
                      "افتح Tessaro لترى إنفاقك هنا."},
                     "مضت"},
        LanguageCase{"Thai",
                     "th_TH.UTF-8",
                     nullptr,
                     {"ยอดรวมรายเดือน", "ตามหมวดหมู่", "แหล่งหลัก"},
                     {"คาดการณ์ $3,097", "งบประมาณ $3,000", "ข้อมูลตัวอย่าง ·", "SPENT IN ตุลาคม",
                      "เปิด Tessaro เพื่อดูค่าใช้จ่ายของคุณที่นี่"},
                     "ที่แล้ว"},
        LanguageCase{"Hebrew",
                     "he_IL.UTF-8",
                     nullptr,
                     {"סה״כ חודשי", "לפי קטגוריה", "מקורות מובילים"},
                     {"תחזית: $3,097", "תקציב: $3,000", "נתוני דוגמה ·"},
                     "קודם"},
        // LANGUAGE is a priority list: the first language with a catalogue wins over LANG, for the
        // texts only; the month keeps following LANG.
        LanguageCase{"PriorityList",
                     "de_DE.UTF-8",
                     "xx:fr:de",
                     {"Total du mois", "Par catégorie", "Principales sources"},
                     {"Prévision\u00a0: $3,097", "Données d’exemple ·", "SPENT IN OKTOBER"},
                     "plus tôt"},
        // No catalogue for Serbian: the texts as written, the month in Latin letters as the locale says.
        LanguageCase{"NoCatalogue",
                     "sr_RS.UTF-8@latin",
                     nullptr,
                     kEnglishNames,
                     {"On pace for $3,097", "Sample data ·", "SPENT IN OKTOBAR"},
                     "ago"},
        // A language the system does not know at all, and LANGUAGE under the C locale, which gettext
        // ignores there as everywhere.
        LanguageCase{"UnknownLanguage", "xx_YY.UTF-8", "xx", kEnglishNames, kEnglishTexts, "ago"},
        LanguageCase{"LanguageUnderC", "C", "de", kEnglishNames, kEnglishTexts, "ago"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::testing
