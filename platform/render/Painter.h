#pragma once

#include "platform/swiftui/DisplayList.h"

#include <cairo.h>

namespace render {

// Plays a display list onto a Cairo context whose user space is in points. Every player (PNG, SVG,
// PDF) paints through this one function. A command with a non-finite or negative coordinate is
// skipped rather than drawn; an unmatched PopClip is ignored and clips left open are closed at the end.
void paintDisplayList(cairo_t* cr, const swiftui::DisplayList& list);
// The same, for a context clipped to `area` (in points): commands that cannot reach it are not
// played, so a small repaint does not shape every line of text. Inside `area` the pixels are the
// whole list's.
void paintDisplayList(cairo_t* cr, const swiftui::DisplayList& list, const swiftui::Rect& area);

// Plays the list onto `surface` at `scale` surface units a point, then flushes the surface, so every
// drawing has reached its pixels; answers the surface's status. The caller still owns the surface (and
// finishes a document's before reading its stream).
cairo_status_t paintSurface(cairo_surface_t* surface, const swiftui::DisplayList& list, double scale);

} // namespace render
