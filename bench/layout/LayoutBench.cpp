// Layout of a medium widget: building the tree's bodies, the proposal passes and the display list.
#include "bench/layout/MediumTree.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/canvas/WidgetCanvas.h"
#include "tests/swiftui/FakeTextMeasurer.h"

#include <benchmark/benchmark.h>

namespace swiftui::bench {
namespace {

const foundation::Date kNow = foundation::Date::fromMillisecondsSince1970(1'760'000'000'000);

// Counts the measurements one layout asks for: text measuring is where real layouts spend their time.
class CountingMeasurer final : public TextMeasurer {
public:
    explicit CountingMeasurer(const TextMeasurer& inner) : inner_(inner) {}
    MeasuredText measure(std::string_view text, const TextStyle& style, double maxWidth,
                         int maxLines) const override {
        ++count;
        return inner_.measure(text, style, maxWidth, maxLines);
    }
    mutable std::size_t count = 0;

private:
    const TextMeasurer& inner_;
};

void countMeasurements(benchmark::State& state, const TextMeasurer& measurer, const View& tree) {
    CountingMeasurer counting(measurer);
    widgetkit::renderWidget(tree, widgetkit::WidgetFamily::systemMedium, kNow, counting);
    state.counters["measurements"] = static_cast<double>(counting.count);
}

// Text from the fake measurer (fixed metrics): the layout engine's own cost.
void layoutMediumWidget(benchmark::State& state) {
    const View tree = mediumTree();
    const testing::FakeTextMeasurer measurer;
    countMeasurements(state, measurer, tree);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            widgetkit::renderWidget(tree, widgetkit::WidgetFamily::systemMedium, kNow, measurer));
    }
}
BENCHMARK(layoutMediumWidget)->Unit(benchmark::kMicrosecond);

// The same with real text measuring, as the host lays a widget out.
void layoutMediumWidgetWithPango(benchmark::State& state) {
    const View tree = mediumTree();
    const render::PangoTextMeasurer measurer;
    countMeasurements(state, measurer, tree);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            widgetkit::renderWidget(tree, widgetkit::WidgetFamily::systemMedium, kNow, measurer));
    }
}
BENCHMARK(layoutMediumWidgetWithPango)->Unit(benchmark::kMicrosecond);

// Layout and a PNG at scale 2: the whole cost of one medium widget image, encoding included.
void layoutAndPngMediumWidget(benchmark::State& state) {
    const View tree = mediumTree();
    const render::PangoTextMeasurer measurer;
    for (auto _ : state) {
        const DisplayList list =
            widgetkit::renderWidget(tree, widgetkit::WidgetFamily::systemMedium, kNow, measurer);
        benchmark::DoNotOptimize(render::pngData(list, 2));
    }
}
BENCHMARK(layoutAndPngMediumWidget)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace swiftui::bench

BENCHMARK_MAIN();
