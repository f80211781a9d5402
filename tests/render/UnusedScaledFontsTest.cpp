#include "platform/render/UnusedScaledFonts.h"

#include "platform/render/TextSetup.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

namespace render {
namespace {

// Notes when Cairo really frees a scaled font (not when it is released into its store of unused ones).
const cairo_user_data_key_t kFreedKey{};

void watchFreeing(cairo_scaled_font_t* font, bool& freed) {
    ASSERT_EQ(cairo_scaled_font_set_user_data(font, &kFreedKey, &freed,
                                              [](void* flag) { *static_cast<bool*>(flag) = true; }),
              CAIRO_STATUS_SUCCESS);
}

cairo_scaled_font_t* scaledFont(cairo_font_face_t* face, double size) {
    cairo_matrix_t scale;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&scale, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &scale, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

// A released font stays in Cairo's store until it is emptied; a font still in use is left alone and
// still works.
TEST(UnusedScaledFonts, FreesReleasedFontsAndKeepsFontsInUse) {
    cairo_font_face_t* face = cairo_user_font_face_create();
    bool releasedFreed = false;
    bool keptFreed = false;
    cairo_scaled_font_t* released = scaledFont(face, 27.3);
    cairo_scaled_font_t* kept = scaledFont(face, 13);
    watchFreeing(released, releasedFreed);
    watchFreeing(kept, keptFreed);
    cairo_scaled_font_destroy(released);
    EXPECT_FALSE(releasedFreed); // kept by Cairo in case it is asked for again

    dropUnusedScaledFonts();
    EXPECT_TRUE(releasedFreed);
    EXPECT_FALSE(keptFreed);
    EXPECT_EQ(cairo_scaled_font_status(kept), CAIRO_STATUS_SUCCESS);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(kept, &extents);
    EXPECT_EQ(cairo_scaled_font_status(kept), CAIRO_STATUS_SUCCESS);

    cairo_scaled_font_destroy(kept);
    cairo_font_face_destroy(face);
}

// What a shrinking amount leaves behind: a text laid out at a size never asked before, then dropped.
// Once the thread's fonts are forgotten, its font at that size, with the glyphs it measured, is gone
// from Cairo too; the same text at the same size measures the same afterwards.
TEST(UnusedScaledFonts, ForgettingThreadFontsFreesTheirGlyphs) {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(23.578125, swiftui::Font::Weight::bold);
    bool freed = false;
    double width = 0;
    {
        const LayoutPtr layout = makeLineLayout("$2,597.26", style);
        width = layoutExtent(layout.get()).width;
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
        ASSERT_TRUE(line != nullptr && line->runs != nullptr);
        PangoFont* font = static_cast<const PangoGlyphItem*>(line->runs->data)->item->analysis.font;
        cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
        ASSERT_NE(scaled, nullptr);
        watchFreeing(scaled, freed);
    }
    forgetThreadFonts();
    EXPECT_TRUE(freed);
    EXPECT_EQ(layoutExtent(makeLineLayout("$2,597.26", style).get()).width, width);
}

} // namespace
} // namespace render
