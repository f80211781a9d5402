// One redraw of a placed widget: the content laid out at a moved clock and the display list played
// onto a surface at the monitor's scale (the window's, in the host), from nothing and as the desktop
// host ticks it (the layout kept). Also
// 10,000 redraws in a row with the resident memory before and after, to show that nothing grows.
#include "platform/render/Painter.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/widgetkit/canvas/WidgetLayout.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetEntries.h"
#include "widgets/TessaroWidgets.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <fstream>
#include <string>

namespace {

using foundation::Date;
using widgetkit::WidgetFamily;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// A clock ticking through the footer's first hour, where it counts seconds and every tick changes a text;
// past the hour it would change once a minute and most ticks would cost nothing.
class FirstHour {
public:
    Date next() {
        second_ = second_ % 3000 + 1;
        return start_.addingTimeInterval(second_);
    }

private:
    Date start_ = Date::now();
    int second_ = 0;
};

struct Redraw {
    Redraw()
        : widgets(tessaro::TessaroWidgets().body()),
          entry(widgetkit::host::requestEntry(widgets[0], WidgetFamily::systemMedium,
                                              widgetkit::host::EntrySource::gallery)),
          surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 728, 340)), cr(cairo_create(surface)) {
        cairo_surface_set_device_scale(surface, 2, 2);
    }
    ~Redraw() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    void once(Date now) { paint(widgetkit::host::drawWidget(entry, WidgetFamily::systemMedium, now)); }

    void paint(const swiftui::DisplayList& list) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        render::paintDisplayList(cr, list);
        cairo_surface_flush(surface);
    }

    widgetkit::TupleWidget widgets;
    widgetkit::WidgetEntry entry;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// The medium Total widget: the largest text layout of a widget with an elapsed-time footer, redrawn
// each second while the footer shows seconds.
void BM_RedrawMediumTotal(benchmark::State& state) {
    Redraw redraw;
    FirstHour clock;
    Date now = clock.next();
    redraw.once(now);
    for (auto _ : state) {
        now = clock.next();
        redraw.once(now);
    }
}
BENCHMARK(BM_RedrawMediumTotal)->Unit(benchmark::kMicrosecond);

// One second of the medium Total laid out from nothing, or as the desktop host ticks it: the layout
// kept and only the footer laid out again; painted whole, or the layout alone.
void BM_MediumTotalSecond(benchmark::State& state, bool kept, bool painted) {
    Redraw redraw;
    const render::PangoTextMeasurer measurer;
    FirstHour clock;
    widgetkit::WidgetLayout layout(redraw.entry.content, WidgetFamily::systemMedium, clock.next(), measurer);
    for (auto _ : state) {
        const Date now = clock.next();
        if (kept) {
            layout.retime(now);
        } else {
            layout = widgetkit::WidgetLayout(redraw.entry.content, WidgetFamily::systemMedium, now, measurer);
        }
        if (painted) {
            redraw.paint(layout.displayList());
        }
        benchmark::DoNotOptimize(layout.displayList());
    }
}
BENCHMARK_CAPTURE(BM_MediumTotalSecond, layout_from_nothing, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MediumTotalSecond, layout_kept, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MediumTotalSecond, kept_and_painted, true, true)->Unit(benchmark::kMicrosecond);

void BM_TenThousandRedraws(benchmark::State& state) {
    Redraw redraw;
    Date now = Date::now();
    for (int i = 0; i < 200; ++i) { // warm: fonts, glyph caches
        now = now.addingTimeInterval(1);
        redraw.once(now);
    }
    const long before = residentKilobytes();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            now = now.addingTimeInterval(1);
            redraw.once(now);
        }
    }
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(residentKilobytes());
}
BENCHMARK(BM_TenThousandRedraws)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
