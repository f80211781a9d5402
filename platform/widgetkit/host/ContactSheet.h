#pragma once

#include "platform/render/Bitmap.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/TextMeasurer.h"

#include <span>
#include <string>
#include <vector>

namespace widgetkit::host {

// One widget on the contact sheet, with the label above it.
struct SheetTile {
    std::string title;   // the widget's display name
    std::string caption; // its family
    swiftui::Size size;  // the widget's, in points
};

// The sheet without its widgets: a neutral background with every label, and where each widget goes.
// The tiles of one title (a widget's families) share a row, rows in order. Every length is a whole
// number of points, so at one pixel a point each widget lands on whole pixels.
struct ContactSheet {
    swiftui::DisplayList labels;
    std::vector<swiftui::Point> origins; // each tile's top-leading corner, in the tiles' order
};

ContactSheet contactSheet(std::span<const SheetTile> tiles, const swiftui::TextMeasurer& measurer);

// Draws a widget, painted at `reduction` times the sheet's `scale`, onto the sheet with its top-leading
// corner at `origin` (points), each block of reduction × reduction pixels averaged. A band of the sheet
// whose first row is the sheet's row `firstRow` gets the part that falls in it.
void drawTile(render::Bitmap& sheet, double scale, swiftui::Point origin, const render::Bitmap& widget,
              int reduction, int firstRow = 0);

} // namespace widgetkit::host
