// What one request costs on the data side: decoding the shared file, the whole load (information
// dictionary, entitlements, file, decode), and the two text formatters the views call per amount.
#include "data/Snapshot.h"
#include "data/SnapshotDecoder.h"
#include "data/SnapshotJson.h"
#include "platform/foundation/ISO8601.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const tessaro::DateReader kReadDate = [](std::string_view text) {
    return foundation::dateFromInternetDateTime(text);
};

std::string sampleFile() {
    return tessaro::snapshotJson(tessaro::Snapshot::preview()).dump();
}

// A file with a long series and many list elements, about `bytes` long.
std::string bigFile(std::size_t bytes) {
    auto json = tessaro::snapshotJson(tessaro::Snapshot::preview());
    while (json.dump().size() < bytes) {
        for (int i = 0; i < 1000; ++i) {
            json["series"].push_back(123.45 + i);
            json["sources"].push_back(
                {{"name", "Source " + std::to_string(i)}, {"total", i * 1.5}, {"color", "#3f7bff"}});
        }
    }
    return json.dump();
}

void DecodeSample(benchmark::State& state) {
    const std::string file = sampleFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaro::decodeSnapshot(file, kReadDate));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(DecodeSample);

void DecodeLarge(benchmark::State& state) {
    const std::string file = bigFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaro::decodeSnapshot(file, kReadDate));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(DecodeLarge)->Arg(1 << 20)->Arg(15 << 20)->Unit(benchmark::kMillisecond);

// The real entry, from the benchmark's own folder (its main bundle) and a data home of its own.
void LoadFromTheGroupContainer(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "tessaro-bench-data";
    const std::filesystem::path container = home / "group-containers" / "group.tessaro.shared";
    std::filesystem::create_directories(container);
    std::ofstream(container / "widget.json") << sampleFile();
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    for (auto _ : state) {
        auto snapshot = tessaro::Snapshot::load();
        if (!snapshot) {
            state.SkipWithError("no snapshot: is Info.plist beside the benchmark?");
            break;
        }
        benchmark::DoNotOptimize(snapshot);
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(LoadFromTheGroupContainer);

void Money(benchmark::State& state) {
    const tessaro::Snapshot sample = tessaro::Snapshot::preview();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample.money(2597.26, tessaro::Cents::on));
    }
}
BENCHMARK(Money);

void MonthName(benchmark::State& state) {
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    const tessaro::Snapshot sample = tessaro::Snapshot::preview();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample.monthName());
    }
}
BENCHMARK(MonthName);

void PreviewCopy(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaro::Snapshot::preview());
    }
}
BENCHMARK(PreviewCopy);

} // namespace

BENCHMARK_MAIN();
