#pragma once

#include "platform/swiftui/DisplayList.h"

#include <cairo.h>

namespace render {

// Plays a display list onto a Cairo context whose user space is in points. Every player (PNG, SVG,
// PDF) paints through this one function. A command with a non-finite or negative coordinate is
// skipped rather than drawn; an unmatched PopClip is ignored and clips left open are closed at the end.
void paintDisplayList(cairo_t* cr, const swiftui::DisplayList& list);

// Plays the list onto `surface` at `scale` surface units a point, then flushes the surface, so every
// drawing has reached its pixels; answers the surface's status. The caller still owns the surface (and
// finishes a document's before reading its stream).
cairo_status_t paintSurface(cairo_surface_t* surface, const swiftui::DisplayList& list, double scale);

} // namespace render
