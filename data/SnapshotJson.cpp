#include "data/SnapshotJson.h"

#include "platform/foundation/ISO8601.h"

namespace tessaro {

nlohmann::ordered_json snapshotJson(const Snapshot& snapshot) {
    using json = nlohmann::ordered_json;
    json categories = json::array();
    for (const Snapshot::Category& category : snapshot.categories()) {
        categories.push_back(json{{"id", category.id()},
                                  {"name", category.name()},
                                  {"total", category.total()},
                                  {"color", category.color()}});
    }
    json sources = json::array();
    for (const Snapshot::Source& source : snapshot.sources()) {
        sources.push_back(
            json{{"name", source.name()}, {"total", source.total()}, {"color", source.color()}});
    }
    return json{
        {"updatedAt", foundation::internetDateTime(snapshot.updatedAt())},
        {"currency", snapshot.currency()},
        {"month", snapshot.month()},
        {"total", snapshot.total()},
        {"forecast", snapshot.forecast()},
        {"prevMonthTotal", snapshot.prevMonthTotal()},
        {"budget", snapshot.budget() ? json(*snapshot.budget()) : json(nullptr)},
        {"sample", snapshot.sample()},
        {"series", snapshot.series()},
        {"categories", std::move(categories)},
        {"sources", std::move(sources)},
    };
}

} // namespace tessaro
