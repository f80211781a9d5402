#pragma once

#include "platform/swiftui/Geometry.h"

#include <optional>
#include <vector>

namespace widgetkit::desktop {

// Where a new widget of `size` goes on a monitor of `area` (its own coordinates, origin at 0, 0): the
// first spot, row by row from the top-left corner, that keeps a margin from the edges and overlaps none
// of `taken`. When the monitor is full, the top-left corner, offset a little for each widget already
// there, so a new widget never hides exactly behind another.
swiftui::Point freeSpot(swiftui::Size size, swiftui::Size area, const std::vector<swiftui::Rect>& taken);

// Where a widget that changed its size from `before` to `after` (same coordinates, `after` already kept
// inside the monitor) goes: nowhere else (nullopt) unless it now covers a widget of `taken` that it did
// not cover before; then the free spot a new widget of its size would get. Widgets the user stacked on
// purpose stay stacked.
std::optional<swiftui::Point> spotAfterResize(swiftui::Rect before, swiftui::Rect after, swiftui::Size area,
                                              const std::vector<swiftui::Rect>& taken);

} // namespace widgetkit::desktop
