// The host's drawing, warm, in one process: what a request and the five widget images cost, and how
// that splits into layout, painting and PNG encoding; the gallery on one thread and on two.
#include "bench/host/SampleDataHome.h"
#include "platform/foundation/Date.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Painter.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/host/ContactSheet.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetImages.h"
#include "widgets/TessaroWidgets.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <vector>

namespace tessaro::bench {
namespace {

using namespace widgetkit::host;

// The five images of the gallery: every widget in every family, with its timeline's entry.
struct Drawn {
    widgetkit::TupleWidget widgets = TessaroWidgets().body();
    std::vector<widgetkit::WidgetEntry> entries;
    std::vector<Placement> placements = everyPlacement(widgets);
    std::vector<std::size_t> entryOf; // placement → entry

    Drawn() {
        for (const widgetkit::WidgetConfiguration& widget : widgets) {
            entries.push_back(
                widget.timeline(requestContext(widget.supportedFamilies().front(), Presentation::widget))
                    .entries.front());
        }
        for (const Placement& placement : placements) {
            entryOf.push_back(static_cast<std::size_t>(placement.widget - widgets.data()));
        }
    }

    std::vector<swiftui::DisplayList> layouts() const {
        std::vector<swiftui::DisplayList> lists;
        for (std::size_t i = 0; i < placements.size(); ++i) {
            lists.push_back(drawWidget(entries[entryOf[i]], placements[i].family, foundation::Date::now()));
        }
        return lists;
    }
};

cairo_surface_t* painted(const swiftui::DisplayList& list, double scale) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(list.size.width * scale)),
                                   static_cast<int>(std::ceil(list.size.height * scale)));
    render::paintSurface(surface, list, scale);
    return surface;
}

// What the issue names: one timeline request and the five images to PNG at scale 2.
void timelineAndFivePngs(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const widgetkit::TupleWidget widgets = TessaroWidgets().body();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const widgetkit::WidgetConfiguration& widget : widgets) {
            const widgetkit::WidgetTimeline timeline =
                widget.timeline(requestContext(widget.supportedFamilies().front(), Presentation::widget));
            for (const widgetkit::WidgetFamily family : widget.supportedFamilies()) {
                const std::optional<render::Bytes> png =
                    render::pngData(drawWidget(timeline.entries.front(), family, foundation::Date::now()), 2);
                bytes += png->size();
            }
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    removeDataHome(home);
}
BENCHMARK(timelineAndFivePngs)->Unit(benchmark::kMillisecond);

void timelineRequests(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const widgetkit::TupleWidget widgets = TessaroWidgets().body();
    for (auto _ : state) {
        for (const widgetkit::WidgetConfiguration& widget : widgets) {
            benchmark::DoNotOptimize(
                widget.timeline(requestContext(widget.supportedFamilies().front(), Presentation::widget)));
        }
    }
    removeDataHome(home);
}
BENCHMARK(timelineRequests)->Unit(benchmark::kMicrosecond);

void layoutFive(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const Drawn drawn;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawn.layouts());
    }
    removeDataHome(home);
}
BENCHMARK(layoutFive)->Unit(benchmark::kMillisecond);

void paintFive(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const std::vector<swiftui::DisplayList> lists = Drawn().layouts();
    for (auto _ : state) {
        for (const swiftui::DisplayList& list : lists) {
            cairo_surface_destroy(painted(list, 2));
        }
    }
    removeDataHome(home);
}
BENCHMARK(paintFive)->Unit(benchmark::kMillisecond);

void encodeFive(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    std::vector<cairo_surface_t*> surfaces;
    for (const swiftui::DisplayList& list : Drawn().layouts()) {
        surfaces.push_back(painted(list, 2));
    }
    for (auto _ : state) {
        for (cairo_surface_t* surface : surfaces) {
            benchmark::DoNotOptimize(render::encodePng(
                {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                 cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)}));
        }
    }
    for (cairo_surface_t* surface : surfaces) {
        cairo_surface_destroy(surface);
    }
    removeDataHome(home);
}
BENCHMARK(encodeFive)->Unit(benchmark::kMillisecond);

// The contact sheet from painted widgets: its labels painted, the five reduced onto it, encoded.
void contactSheetPng(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const Drawn drawn;
    const render::PangoTextMeasurer measurer;
    std::vector<render::Bitmap> bitmaps;
    std::vector<SheetTile> tiles;
    std::string problem;
    for (const swiftui::DisplayList& list : drawn.layouts()) {
        bitmaps.push_back(*render::Bitmap::painted(list, 2, problem));
    }
    for (const widgetkit::host::Placement& placement : drawn.placements) {
        tiles.push_back({placement.widget->configurationDisplayName().resolved(),
                         std::string(widgetkit::name(placement.family)),
                         widgetkit::WidgetMetrics::size(placement.family)});
    }
    for (auto _ : state) {
        const ContactSheet layout = contactSheet(tiles, measurer);
        render::Bitmap sheet = *render::Bitmap::painted(layout.labels, 1, problem);
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            drawTile(sheet, 1, layout.origins[i], bitmaps[i], 2);
        }
        benchmark::DoNotOptimize(std::move(sheet).takePng());
    }
    removeDataHome(home);
}
BENCHMARK(contactSheetPng)->Unit(benchmark::kMillisecond);

// The gallery's work after its requests: five images and the sheet written to files, on 1 or 2 threads.
void galleryImages(benchmark::State& state) {
    const std::string home = useSampleDataHome();
    const Drawn drawn;
    const std::string folder = home + "/gallery/";
    std::filesystem::create_directories(folder);
    for (auto _ : state) {
        std::vector<WidgetImage> images;
        for (std::size_t i = 0; i < drawn.placements.size(); ++i) {
            images.push_back({&drawn.entries[drawn.entryOf[i]],
                              drawn.placements[i].family,
                              "Widget",
                              folder + placementFileName(drawn.placements[i]),
                              {},
                              std::nullopt});
        }
        SheetImage sheet{folder + "gallery.png", 2, std::nullopt};
        renderImages(images, &sheet, foundation::Date::now(), 2, static_cast<unsigned>(state.range(0)));
    }
    removeDataHome(home);
}
BENCHMARK(galleryImages)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tessaro::bench

BENCHMARK_MAIN();
