// Where a fresh process's gallery time goes, phase by phase on one thread: text set-up (fontconfig and
// the first face), the three gallery requests, the five layouts (cold glyphs first), painting and PNG
// encoding of the five images at scale 2, and the contact sheet. Run it under hyperfine or
// /usr/bin/time -v for the whole process; compare with `tessaro-widgets --help` for the bare start.
// Usage: host_gallery_phases   (the images stay in memory)

#include "platform/foundation/Date.h"
#include "platform/render/Painter.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"
#include "platform/widgetkit/host/ContactSheet.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "widgets/TessaroWidgets.h"

#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The peak resident memory so far, in kB.
long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

} // namespace

int main() {
    using namespace widgetkit::host;
    const Clock::time_point start = Clock::now();

    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13);
    render::PangoTextMeasurer().measure("Monthly total", style, std::numeric_limits<double>::infinity(), 1);
    const Clock::time_point textReady = Clock::now();

    const widgetkit::TupleWidget widgets = tessaro::TessaroWidgets().body();
    std::vector<widgetkit::WidgetEntry> entries;
    for (const widgetkit::WidgetConfiguration& widget : widgets) {
        entries.push_back(
            widget.snapshot(requestContext(widget.supportedFamilies().front(), Presentation::gallery)));
    }
    const Clock::time_point requested = Clock::now();

    std::vector<swiftui::DisplayList> lists;
    std::vector<SheetTile> tiles;
    for (std::size_t w = 0; w < widgets.size(); ++w) {
        for (const widgetkit::WidgetFamily family : widgets[w].supportedFamilies()) {
            lists.push_back(drawWidget(entries[w], family, foundation::Date::now()));
        }
    }
    const Clock::time_point laidOut = Clock::now();

    std::vector<cairo_surface_t*> surfaces;
    for (const swiftui::DisplayList& list : lists) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(list.size.width * 2)),
                                       static_cast<int>(std::ceil(list.size.height * 2)));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        render::paintDisplayList(cr, list);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        surfaces.push_back(surface);
    }
    const Clock::time_point painted = Clock::now();

    std::size_t bytes = 0;
    for (cairo_surface_t* surface : surfaces) {
        bytes += render::encodePng(
                     {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)})
                     ->size();
        cairo_surface_destroy(surface);
    }
    const Clock::time_point encoded = Clock::now();

    std::size_t index = 0;
    for (std::size_t w = 0; w < widgets.size(); ++w) {
        for (const widgetkit::WidgetFamily family : widgets[w].supportedFamilies()) {
            tiles.push_back({widgets[w].configurationDisplayName().resolved(),
                             std::string(widgetkit::name(family)), &lists[index++]});
        }
    }
    const swiftui::DisplayList sheet = contactSheet(tiles, render::PangoTextMeasurer());
    const std::optional<render::Bytes> sheetPng = render::pngData(sheet, 1);
    const Clock::time_point end = Clock::now();

    std::printf("text set-up %.2f ms, requests %.2f ms, layout %.2f ms, paint %.2f ms, encode %.2f ms "
                "(%zu bytes), sheet %.2f ms (%zu bytes); all %.2f ms; peak %ld kB\n",
                milliseconds(textReady - start), milliseconds(requested - textReady),
                milliseconds(laidOut - requested), milliseconds(painted - laidOut),
                milliseconds(encoded - painted), bytes, milliseconds(end - encoded),
                sheetPng ? sheetPng->size() : 0, milliseconds(end - start), peakKilobytes());
    return 0;
}
