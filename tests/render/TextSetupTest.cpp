#include "platform/render/TextSetup.h"

#include <gtest/gtest.h>
#include <string>

namespace render {
namespace {

struct Face {
    std::string family;
    bool everyGlyphFound = true;
};

// The face Pango chose for the first run of `text`, and whether it has a glyph for every character.
Face faceOf(const std::string& text) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13);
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

} // namespace
} // namespace render
