#include "bench/bounds/BoundsCases.h"

#include "data/SnapshotFile.h"
#include "data/SnapshotJson.h"

#include <string>

namespace tessaro::bench {

namespace {

nlohmann::ordered_json sample() {
    return snapshotJson(Snapshot::preview());
}

std::string withSeries(std::size_t count) {
    auto json = sample();
    json["series"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < count; ++i) {
        json["series"].push_back(static_cast<double>(i % 997) + 0.25);
    }
    return json.dump();
}

std::string withLists(std::size_t categories, std::size_t sources) {
    auto json = sample();
    for (std::size_t i = 0; i < categories; ++i) {
        // Put together piece by piece: GCC 12 at -O3 warns falsely about "literal" + a temporary string.
        std::string id = "c";
        id += std::to_string(i);
        std::string name = "Category ";
        name += std::to_string(i);
        json["categories"].push_back(
            {{"id", id}, {"name", name}, {"total", static_cast<double>(i)}, {"color", "#3f7bff"}});
    }
    for (std::size_t i = 0; i < sources; ++i) {
        json["sources"].push_back({{"name", "Source " + std::to_string(i)},
                                   {"total", static_cast<double>(i)},
                                   {"color", "#3f7bff"}});
    }
    return json.dump();
}

// The first category's and the first source's names 100,000 characters long: two fit under the read
// limit, so the loader takes the file and the views must cut them.
std::string withLongNames() {
    auto json = sample();
    const std::string name(100'000, 'W');
    json["categories"][0]["name"] = name;
    json["sources"][0]["name"] = name;
    return json.dump();
}

// The sample whose series holds as many amounts as fit under the read limit: the most a file the
// loader accepts can hold.
std::string atTheCap() {
    auto json = sample();
    std::string file = json.dump();
    const std::size_t room = kMaximumSnapshotFileSize - file.size();
    const std::string::size_type end = file.find(']', file.find("\"series\""));
    std::string amounts;
    while (amounts.size() + 2 <= room) {
        amounts += ",0";
    }
    file.insert(end, amounts);
    file.append(kMaximumSnapshotFileSize - file.size(), ' ');
    return file;
}

} // namespace

std::vector<BoundsCase> boundsCases() {
    return {
        {"sample", sample().dump()},
        {"series_10k", withSeries(10'000)},
        {"series_100k", withSeries(100'000)},
        {"series_1M", withSeries(1'000'000)},
        {"categories_10k", withLists(10'000, 0)},
        {"sources_10k", withLists(0, 10'000)},
        {"names_100k", withLongNames()},
        {"file_at_cap", atTheCap()},
    };
}

} // namespace tessaro::bench
