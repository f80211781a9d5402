#pragma once

#include "platform/swiftui/TextStyle.h"

#include <memory>
#include <pango/pangocairo.h>
#include <string_view>

namespace render {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

// The one text set-up that measuring and painting share, so text drawn is text measured: Inter at
// absolute sizes, 72 dpi (one Pango point is one point), no hinting and no rounding of glyph positions,
// so metrics do not depend on the scale an image is painted at.
//
// Pango font maps and contexts may not be shared between threads (the default font map is per thread
// since Pango 1.32.6 for that reason), so each thread builds its own on first use and keeps it until the
// thread ends. Behind them is one fontconfig configuration for the process: every font the system has,
// read from fontconfig's caches, without the system's matching rules (see TextSetup.cpp).
PangoContext* threadTextContext();

// Drops the fonts and font sets this thread's font map keeps from earlier layouts; the next layout
// finds its fonts again. Texts that shrink to fit ask for a new size with nearly every new value, and
// each size is a font of its own, kept until this is called. Cairo's store of unused scaled fonts is
// emptied too (dropUnusedScaledFonts), for every thread.
void forgetThreadFonts();

// A layout of one line of `text` (already valid UTF-8) in `style`: no width, no wrapping, no
// ellipsis, and paragraph separators drawn in place rather than starting a new line.
LayoutPtr makeLineLayout(std::string_view text, const swiftui::TextStyle& style);

// The layout makeLineLayout makes, shared: measuring a line and then drawing it shapes it once (a live
// widget's footer, changed each second, is measured by layout and drawn right after). Each thread keeps
// the last few it made; the layout must not be changed.
LayoutPtr sharedLineLayout(std::string_view text, const swiftui::TextStyle& style);

// The same layout wrapping at `width` points (words first, then characters); a paragraph of text.
LayoutPtr makeWrappingLayout(std::string_view text, const swiftui::TextStyle& style, double width);

// Widest wrapping width Pango's integer units can carry; anything wider is treated as unlimited.
constexpr double maxWrapWidth = 1.0e6;

// The logical size of a layout, in points.
struct LayoutExtent {
    double width = 0;
    double height = 0;
};
LayoutExtent layoutExtent(PangoLayout* layout);

} // namespace render
