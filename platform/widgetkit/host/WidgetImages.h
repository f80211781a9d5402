#pragma once

#include "platform/foundation/Date.h"
#include "platform/render/WriteResult.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <optional>
#include <string>
#include <vector>

namespace widgetkit::host {

// One widget image to lay out and write as PNG.
struct WidgetImage {
    const WidgetEntry* entry = nullptr;
    WidgetFamily family = WidgetFamily::systemSmall;
    std::string title; // the label on the contact sheet: the widget's display name
    std::string path;
    // Filled in by renderImages:
    swiftui::DisplayList list;
    std::optional<render::WriteResult> written;
};

// A contact sheet of all the images, written as one PNG at the widgets' scale divided by `reduction`.
struct SheetImage {
    std::string path;
    int reduction = 2;
    std::optional<render::WriteResult> written; // filled in by renderImages
};

// Lays out every image at `now` and writes it at `scale`, each painted and encoded a band of rows at a
// time, so no image is held whole. When `sheet` is given, each band is also reduced into the widget's
// tile, and the tiles are drawn into the contact sheet's bands, written last: the widgets are painted
// once, and the sheet costs its labels and a copy. The work is shared among `threads` threads: the
// sheet's layout first, then each widget laid out and written by one job (on one thread, whose Pango
// fonts it then finds loaded), largest first, so the threads finish together; the sheet last.
void renderImages(std::vector<WidgetImage>& images, SheetImage* sheet, foundation::Date now, double scale,
                  unsigned threads);

} // namespace widgetkit::host
