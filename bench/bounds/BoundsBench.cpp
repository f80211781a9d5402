// Files no real companion writes, and what each costs: decoding, and every widget in every family laid
// out to a display list and painted to PNG. The loader refuses files over its limit; the decoder and the
// views are measured past it too, so their own bounds show.
//
//     bounds_bench                       the table
//     bounds_bench --write-cases=DIR     writes DIR/<case>.json, for measuring the program's verbs
//                                        (bench/bounds/measure-verbs.sh)
#include "bench/bounds/BoundsCases.h"
#include "data/SnapshotDecoder.h"
#include "platform/foundation/ISO8601.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "views/CategoriesView.h"
#include "views/SourcesView.h"
#include "views/TotalView.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

namespace tessaro::bench {
namespace {

using widgetkit::WidgetFamily;

const DateReader kReadDate = [](std::string_view text) { return foundation::dateFromInternetDateTime(text); };

std::optional<Snapshot> decoded(const std::string& file) {
    auto result = decodeSnapshot(file, kReadDate);
    if (auto* snapshot = std::get_if<Snapshot>(&result)) {
        return std::move(*snapshot);
    }
    return std::nullopt;
}

// Every widget in every family it supports, as a placed widget shows the entry.
std::vector<std::pair<swiftui::View, WidgetFamily>> placements(const Entry& entry) {
    return {
        {TotalView(entry), WidgetFamily::systemSmall},       {TotalView(entry), WidgetFamily::systemMedium},
        {CategoriesView(entry), WidgetFamily::systemMedium}, {SourcesView(entry), WidgetFamily::systemMedium},
        {SourcesView(entry), WidgetFamily::systemLarge},
    };
}

void decode(benchmark::State& state, const BoundsCase& c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoded(c.file));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.file.size()));
}

void layOut(benchmark::State& state, const BoundsCase& c) {
    const Entry entry{foundation::Date::now(), decoded(c.file)};
    for (auto _ : state) {
        for (const auto& [view, family] : placements(entry)) {
            const widgetkit::WidgetEntry placed{entry.date, view};
            benchmark::DoNotOptimize(widgetkit::host::drawWidget(placed, family, entry.date));
        }
    }
}

void layOutAndPaint(benchmark::State& state, const BoundsCase& c) {
    const Entry entry{foundation::Date::now(), decoded(c.file)};
    for (auto _ : state) {
        for (const auto& [view, family] : placements(entry)) {
            const widgetkit::WidgetEntry placed{entry.date, view};
            benchmark::DoNotOptimize(
                render::pngData(widgetkit::host::drawWidget(placed, family, entry.date), 2));
        }
    }
}

int writeCases(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const BoundsCase& c : boundsCases()) {
        std::ofstream(folder / (c.name + ".json"), std::ios::binary) << c.file;
        std::cout << (folder / (c.name + ".json")).string() << ' ' << c.file.size() << " bytes\n";
    }
    return 0;
}

} // namespace
} // namespace tessaro::bench

int main(int argc, char** argv) {
    constexpr std::string_view kWrite = "--write-cases=";
    if (argc == 2 && std::string_view(argv[1]).starts_with(kWrite)) {
        return tessaro::bench::writeCases(std::string_view(argv[1]).substr(kWrite.size()));
    }
    static const std::vector<tessaro::bench::BoundsCase> cases = tessaro::bench::boundsCases();
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark(("Decode/" + c.name).c_str(), tessaro::bench::decode, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Layout/" + c.name).c_str(), tessaro::bench::layOut, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LayoutAndPng/" + c.name).c_str(), tessaro::bench::layOutAndPaint, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
