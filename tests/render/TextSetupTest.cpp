#include "platform/render/TextSetup.h"

#include <gtest/gtest.h>
#include <string>

namespace render {
namespace {

// The family of the face Pango chose for the first run of `text`.
std::string faceOf(const std::string& text) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13);
    const LayoutPtr layout = makeLineLayout(text, style);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    if (line == nullptr || line->runs == nullptr) {
        return "";
    }
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    PangoFontDescription* description = pango_font_describe(run->item->analysis.font);
    std::string family = pango_font_description_get_family(description);
    pango_font_description_free(description);
    return family;
}

// The text set-up skips the system's font rules; the face it names must still be found, and a
// character that face lacks must still come from a font that has it rather than be drawn as a box.
TEST(TextSetup, FindsTheFaceAndFallsBackForWhatItLacks) {
    EXPECT_EQ(faceOf("Monthly total $2,597.26"), "Inter");
    EXPECT_EQ(faceOf("Сентябрь"), "Inter");     // Inter covers Cyrillic month names
    EXPECT_EQ(faceOf("\u2603"), "DejaVu Sans"); // a snowman: not in Inter, in DejaVu (fonts-dejavu-core)
}

} // namespace
} // namespace render
