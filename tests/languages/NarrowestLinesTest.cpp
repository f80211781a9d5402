// Layout asks every text how narrow it can be: its lines at width 0. The measurer finds those lines
// without Pango's wrapping when every character of the text stands alone (a line each), so over every
// text the program shows, in every language, and texts chosen to trip that up (ligatures, marks,
// joining scripts, kerning, spaces), its lines must be the very lines Pango's own wrapping makes.
#include "platform/foundation/Date.h"
#include "platform/foundation/ElapsedTime.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/TextSetup.h"
#include "tests/languages/PoFile.h"
#include "tests/languages/UserLanguage.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::testing {
namespace {

using swiftui::Font;
using swiftui::TextStyle;

const std::filesystem::path kSource(TESSARO_SOURCE_DIR);

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Pango's own lines for `text` wrapped at width 0, with the spaces at its breaks dropped as drawn text
// drops them: trailing ones on every line but the last, leading ones after the first, and a line of
// nothing else left out.
std::vector<std::string> pangoLines(const std::string& text, const TextStyle& style) {
    const render::LayoutPtr layout = render::makeWrappingLayout(text, style, 0);
    std::vector<std::string> raw;
    for (GSList* item = pango_layout_get_lines_readonly(layout.get()); item != nullptr; item = item->next) {
        const auto* line = static_cast<PangoLayoutLine*>(item->data);
        raw.push_back(
            text.substr(static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length)));
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string line = raw[i];
        while (i + 1 < raw.size() && !line.empty() && isSpace(line.back())) {
            line.pop_back();
        }
        if (i > 0) {
            line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
            if (line.empty()) {
                continue;
            }
        }
        lines.push_back(line);
    }
    return lines.empty() ? std::vector<std::string>{text} : lines;
}

std::vector<TextStyle> styles() {
    std::vector<TextStyle> found;
    for (const auto& [size, weight] : {std::pair{9.0, Font::Weight::regular},
                                       {13.0, Font::Weight::semibold},
                                       {28.0, Font::Weight::bold}}) {
        TextStyle style;
        style.font = Font::system(size, weight);
        found.push_back(style);
    }
    found.back().tracking = 0.5;
    found.front().monospacedDigits = true;
    return found;
}

// Each text's lines at width 0 as the measurer gives them, against Pango's; also each line as wide as
// the same text alone on one line, which is how it is drawn.
void expectPangoLines(const std::vector<std::string>& texts, const std::string& where) {
    const render::PangoTextMeasurer measurer;
    for (const TextStyle& style : styles()) {
        for (const std::string& text : texts) {
            if (text.find_first_of("\n\r") != std::string::npos) {
                continue; // paragraphs are laid out one by one
            }
            const swiftui::MeasuredText measured = measurer.measure(text, style, 0, 0);
            std::vector<std::string> lines;
            for (const swiftui::TextLine& line : measured.lines) {
                lines.push_back(line.text);
                EXPECT_DOUBLE_EQ(line.frame.width, measurer.measure(line.text, style, 1e9, 1).size.width)
                    << where << ": \"" << text << "\", line \"" << line.text << "\"";
            }
            EXPECT_EQ(lines, pangoLines(text, style))
                << where << ": \"" << text << "\" at " << style.font.size << " pt";
        }
    }
}

TEST(NarrowestLines, AreTheLinesPangoMakesForTextsChosenToTripThemUp) {
    expectPangoLines(
        {
            "2 min, 4 sec",
            "Sample data ·",
            "x  y",
            " lead",
            "trail ",
            "a",
            " ",
            "fi ffl office", // ligatures
            "AV To Ty Wa LT",
            "e\u0301te\u0301",
            "été",
            "co\u00adop",
            "a-b",
            "12:30",
            "$3,097",
            "\u0669\u0660 \u062b\u0627\u0646\u064a\u0629",
            "\u05dc\u05e4\u05e0\u05d9 5 \u05e9\u05e0\u05d9\u05d5\u05ea",
            "\u05e9\u05e0\u05d9\u05d5\u05ea",
            "\U0001F469\u200D\U0001F469\u200D\U0001F467 ok",
            "ǅemal",
            "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35",
            "\u0915\u094d\u0937 \u0928\u092e\u0938\u094d\u0924\u0947",
            "2分4秒前",
            "한국어 2분",
            "tab\there",
            "\u2066$3,097\u2069",
            "x\u200by",
            "AAAAAAAAAAAAAAAAAAAA",
        },
        "chosen");
}

TEST(NarrowestLines, AreTheLinesPangoMakesForEveryPairOfPrintableCharacters) {
    std::vector<std::string> pairs;
    for (char a = ' '; a <= '~'; ++a) {
        for (char b = ' '; b <= '~'; ++b) {
            pairs.push_back({a, b});
        }
    }
    expectPangoLines(pairs, "pairs");
}

// Every text of every catalogue, and the elapsed times the footer counts, in each language.
TEST(NarrowestLines, AreTheLinesPangoMakesForEveryTextInEveryLanguage) {
    std::vector<std::string> languages = shippedLanguages(kSource);
    languages.insert(languages.begin(), "en");
    const foundation::Date since = foundation::Date::now();
    for (const std::string& language : languages) {
        std::vector<std::string> texts;
        const std::filesystem::path catalogue = kSource / "po" / (language + ".po");
        for (const auto& [id, entry] :
             readPoFile(language == "en" ? kSource / "po/tessaro-widgets.pot" : catalogue)) {
            texts.push_back(language == "en" ? id : entry.translation);
        }
        const std::string lang = language + ".UTF-8";
        const UserLanguage user(lang.c_str(), language.c_str());
        for (const double seconds : {0.0, 1.0, 9.0, 59.0, 61.0, 600.0, 3599.0, 3661.0, 86'399.0, 90'061.0}) {
            texts.push_back(foundation::elapsedTimeText(since, since.addingTimeInterval(seconds)));
        }
        expectPangoLines(texts, language);
    }
}

} // namespace
} // namespace tessaro::testing
