#include "platform/render/TextSetup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace render {
namespace {

struct Face {
    std::string family;
    bool everyGlyphFound = true;
};

// The face Pango chose for the first run of `text`, and whether it has a glyph for every character.
Face faceOf(const std::string& text, swiftui::Font::Weight weight = swiftui::Font::Weight::regular) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13, weight);
    const LayoutPtr layout = makeLineLayout(text, style);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    if (line == nullptr || line->runs == nullptr) {
        return {};
    }
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
    Face face{pango_font_description_get_family(description)};
    pango_font_description_free(description);
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        if ((run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
            face.everyGlyphFound = false;
        }
    }
    return face;
}

// The text set-up skips the system's font rules; the face it names must still be found, and a
// character that face lacks must still come from a font that has it rather than be drawn as a box.
TEST(TextSetup, FindsTheFaceAndFallsBackForWhatItLacks) {
    for (const char* text : {"Monthly total $2,597.26", "Сентябрь"}) { // Inter covers Cyrillic too
        const Face face = faceOf(text);
        EXPECT_EQ(face.family, "Inter") << text;
        EXPECT_TRUE(face.everyGlyphFound) << text;
    }
    // A snowman: not in Inter; in DejaVu Sans (fonts-dejavu-core), or in whatever else has one.
    const Face fallback = faceOf("\u2603");
    EXPECT_NE(fallback.family, "Inter");
    EXPECT_TRUE(fallback.everyGlyphFound) << fallback.family;
}

// Texts Inter covers are laid out against Inter's faces alone; a text with one character Inter lacks
// takes the whole font set, and each of its characters still comes from its script's face.
TEST(TextSetup, MixedScriptsTakeEachScriptsFace) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13, swiftui::Font::Weight::semibold);
    const LayoutPtr layout = makeLineLayout("Total \u5408\u8a08 $2,597 \u05e1\u05d4", style);
    std::vector<std::string> families;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    for (GSList* item = line == nullptr ? nullptr : line->runs; item != nullptr; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
        families.emplace_back(pango_font_description_get_family(description));
        pango_font_description_free(description);
    }
    // Visual order: the Hebrew run is last either way, being at the end of a left-to-right line.
    const std::vector<std::string> expected{"Inter", "Noto Sans CJK JP", "Inter", "DejaVu Sans"};
    EXPECT_EQ(families, expected);
}

// Forgetting the thread's fonts (the desktop host does after each reload) changes nothing measured or
// found: a layout made before keeps its size, and one made after, at the same and at a size never asked
// before, finds the same face with every glyph.
TEST(TextSetup, ForgettingFontsChangesNoMeasurement) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(27.3, swiftui::Font::Weight::bold);
    const LayoutPtr before = makeLineLayout("$2,597.26", style);
    const LayoutExtent first = layoutExtent(before.get());
    forgetThreadFonts();
    EXPECT_EQ(layoutExtent(before.get()).width, first.width);
    const LayoutExtent again = layoutExtent(makeLineLayout("$2,597.26", style).get());
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.height, first.height);
    style.font = swiftui::Font::system(19.71875, swiftui::Font::Weight::bold);
    EXPECT_GT(layoutExtent(makeLineLayout("$2,597.26", style).get()).width, 0);
    forgetThreadFonts();
    const Face face = faceOf("Monthly total $2,597.26");
    EXPECT_EQ(face.family, "Inter");
    EXPECT_TRUE(face.everyGlyphFound);
}

// Every script the catalogues are written in is drawn, from the sans face named for it, in every weight
// the widgets use: no glyph is missing (Pango marks a character no font has as an unknown glyph).
struct Script {
    const char* name;
    const char* text;
    const char* family;
};

// How many characters of `text`, in any of its runs, no font could draw.
int unknownGlyphs(const std::string& text, swiftui::Font::Weight weight) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13, weight);
    const LayoutPtr layout = makeLineLayout(text, style);
    int unknown = 0;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    for (GSList* item = line == nullptr ? nullptr : line->runs; item != nullptr; item = item->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(item->data);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            unknown += (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 ? 1 : 0;
        }
    }
    return unknown;
}

class EveryScript : public ::testing::TestWithParam<Script> {};

TEST_P(EveryScript, IsDrawnWithoutMissingGlyphs) {
    for (const auto weight : {swiftui::Font::Weight::regular, swiftui::Font::Weight::medium,
                              swiftui::Font::Weight::semibold, swiftui::Font::Weight::bold}) {
        const Face face = faceOf(GetParam().text, weight);
        EXPECT_EQ(face.family, GetParam().family);
        EXPECT_EQ(unknownGlyphs(GetParam().text, weight), 0) << face.family;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, EveryScript,
    ::testing::Values(Script{"Latin", "Öffnen Sie Tessaro · Données d’exemple · Bütçe · Rozpočet", "Inter"},
                      Script{"Cyrillic", "Итог за месяц · Підсумок за місяць", "Inter"},
                      Script{"Japanese", "今月の合計 サンプルデータ 請求元", "Noto Sans CJK JP"},
                      Script{"Korean", "이번 달 합계 샘플 데이터", "Noto Sans CJK JP"},
                      Script{"ChineseSimplified", "本月合计 示例数据 预算", "Noto Sans CJK JP"},
                      Script{"ChineseTraditional", "本月總計 範例資料 預算", "Noto Sans CJK JP"},
                      Script{"Arabic", "إجمالي الشهر بيانات تجريبية", "Noto Sans Arabic UI"},
                      Script{"Hebrew", "סה״כ חודשי נתוני דוגמה", "DejaVu Sans"},
                      Script{"Devanagari", "मासिक कुल नमूना डेटा", "Noto Sans Devanagari UI"},
                      Script{"Thai", "ยอดรวมรายเดือน ข้อมูลตัวอย่าง", "Noto Sans Thai UI"}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

} // namespace
} // namespace render
