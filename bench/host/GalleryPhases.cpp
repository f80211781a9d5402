// Where a fresh process's gallery time goes, phase by phase on one thread: text set-up (fontconfig and
// the first face), the three gallery requests, the five layouts (cold glyphs first), painting and PNG
// the contact sheet (labels, and the five reduced onto it), and PNG encoding of all six. Run it under
// hyperfine or /usr/bin/time -v for the whole process; compare with `tessaro-widgets --help` for the bare
// start. Usage: host_gallery_phases   (the images stay in memory)

#include "platform/foundation/Date.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/host/ContactSheet.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "widgets/TessaroWidgets.h"

#include <chrono>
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

    std::vector<render::Bitmap> bitmaps;
    std::string problem;
    for (const swiftui::DisplayList& list : lists) {
        bitmaps.push_back(*render::Bitmap::painted(list, 2, problem));
    }
    const Clock::time_point painted = Clock::now();

    for (std::size_t w = 0; w < widgets.size(); ++w) {
        for (const widgetkit::WidgetFamily family : widgets[w].supportedFamilies()) {
            tiles.push_back({widgets[w].configurationDisplayName().resolved(),
                             std::string(widgetkit::name(family)), widgetkit::WidgetMetrics::size(family)});
        }
    }
    const ContactSheet layout = contactSheet(tiles, render::PangoTextMeasurer());
    render::Bitmap sheet = *render::Bitmap::painted(layout.labels, 1, problem);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        drawTile(sheet, 1, layout.origins[i], bitmaps[i], 2);
    }
    const Clock::time_point sheeted = Clock::now();

    std::size_t bytes = 0;
    for (render::Bitmap& bitmap : bitmaps) {
        bytes += std::move(bitmap).takePng()->size();
    }
    const std::size_t sheetBytes = std::move(sheet).takePng()->size();
    const Clock::time_point end = Clock::now();

    std::printf("text set-up %.2f ms, requests %.2f ms, layout %.2f ms, paint %.2f ms, sheet %.2f ms, "
                "encode %.2f ms (%zu bytes, sheet %zu bytes); all %.2f ms; peak %ld kB\n",
                milliseconds(textReady - start), milliseconds(requested - textReady),
                milliseconds(laidOut - requested), milliseconds(painted - laidOut),
                milliseconds(sheeted - painted), milliseconds(end - sheeted), bytes, sheetBytes,
                milliseconds(end - start), peakKilobytes());
    return 0;
}
