#include "platform/render/UnusedScaledFonts.h"

#include <cairo.h>

namespace render {

namespace {

// How many unused scaled fonts Cairo keeps (CAIRO_SCALED_FONT_MAX_HOLDOVERS, not public; 256 in every
// release since 1.2). Were it larger, some fonts would stay, no worse than before. It also holds on to
// the font made last, which joins the others only when the next one is made: one more pushes that out.
constexpr int kKeptUnused = 256 + 1;

} // namespace

void dropUnusedScaledFonts() {
    // A font of no glyphs: its scaled fonts cost a few hundred bytes each and touch no font file. A new
    // face each time, so none of them is the store's already and every one takes a place.
    cairo_font_face_t* empty = cairo_user_font_face_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (int i = 1; i <= kKeptUnused; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, i, i);
        // Released at once, it goes into the store, and the oldest font there goes.
        cairo_scaled_font_destroy(cairo_scaled_font_create(empty, &size, &identity, options));
    }
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(empty);
}

} // namespace render
