#pragma once

#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/TextMeasurer.h"

#include <span>
#include <string>

namespace widgetkit::host {

// One widget on the contact sheet, with the label above it.
struct SheetTile {
    std::string title;   // the widget's display name
    std::string caption; // its family
    const swiftui::DisplayList* widget = nullptr;
};

// One display list of every tile on a neutral background, each under its label: the tiles of one title
// (a widget's families) share a row, rows in order. The widgets are copied in, moved to their place.
swiftui::DisplayList contactSheet(std::span<const SheetTile> tiles, const swiftui::TextMeasurer& measurer);

// The same command `dx`, `dy` points further on.
swiftui::DisplayCommand translated(swiftui::DisplayCommand command, double dx, double dy);

} // namespace widgetkit::host
