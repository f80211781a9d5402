#include "bench/render/MediumWidget.h"
#include "platform/render/Painter.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <limits>

namespace render::bench {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

swiftui::TextStyle totalStyle() {
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(34, swiftui::Font::Weight::bold);
    style.monospacedDigits = true;
    return style;
}

void measureShortText(benchmark::State& state) {
    const PangoTextMeasurer measurer;
    const swiftui::TextStyle style = totalStyle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(measurer.measure("$2,597.26", style, infinity, 1));
    }
}
BENCHMARK(measureShortText);

void measureTruncatedText(benchmark::State& state) {
    const PangoTextMeasurer measurer;
    swiftui::TextStyle style;
    style.font = swiftui::Font::system(13, swiftui::Font::Weight::medium);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            measurer.measure("Cloud infrastructure and managed databases", style, 120, 1));
    }
}
BENCHMARK(measureTruncatedText);

// A painted 728 × 340 surface of the medium widget, for the encoders to share.
cairo_surface_t* paintedMediumWidget() {
    const swiftui::DisplayList list = mediumWidget();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 728, 340);
    paintSurface(surface, list, 2);
    return surface;
}

void mediumWidgetPng(benchmark::State& state) {
    const swiftui::DisplayList list = mediumWidget();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::optional<Bytes> png = pngData(list, 2);
        size = png->size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(mediumWidgetPng)->Unit(benchmark::kMillisecond);

void mediumWidgetPaintOnly(benchmark::State& state) {
    const swiftui::DisplayList list = mediumWidget();
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 728, 340);
        paintSurface(surface, list, 2);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(mediumWidgetPaintOnly)->Unit(benchmark::kMillisecond);

void mediumWidgetOwnEncoder(benchmark::State& state) {
    cairo_surface_t* surface = paintedMediumWidget();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::optional<Bytes> png =
            encodePng({cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                       cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)});
        size = png->size();
    }
    cairo_surface_destroy(surface);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(mediumWidgetOwnEncoder)->Unit(benchmark::kMillisecond);

cairo_status_t countBytes(void* closure, const unsigned char*, unsigned int length) {
    *static_cast<std::size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

void mediumWidgetCairoWriter(benchmark::State& state) {
    cairo_surface_t* surface = paintedMediumWidget();
    std::size_t size = 0;
    for (auto _ : state) {
        size = 0;
        cairo_surface_write_to_png_stream(surface, countBytes, &size);
    }
    cairo_surface_destroy(surface);
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(mediumWidgetCairoWriter)->Unit(benchmark::kMillisecond);

void mediumWidgetSvg(benchmark::State& state) {
    const swiftui::DisplayList list = mediumWidget();
    for (auto _ : state) {
        benchmark::DoNotOptimize(svgData(list));
    }
}
BENCHMARK(mediumWidgetSvg)->Unit(benchmark::kMillisecond);

void mediumWidgetPdf(benchmark::State& state) {
    const swiftui::DisplayList list = mediumWidget();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pdfData(list));
    }
}
BENCHMARK(mediumWidgetPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace render::bench

BENCHMARK_MAIN();
