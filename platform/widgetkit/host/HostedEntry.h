#pragma once

#include "platform/foundation/Date.h"
#include "platform/widgetkit/TimelineReloadPolicy.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace widgetkit::host {

// What the program says about one of its entries, beyond the date the host already knows: the JSON
// members that follow "date" (in order) and a few readable lines.
struct EntryDescription {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    std::vector<std::string> summary;
};

// An entry as the host handles it, whatever the program's entry type.
struct HostedEntry {
    foundation::Date date;
    EntryDescription description;
};

struct HostedTimeline {
    std::vector<HostedEntry> entries;
    TimelineReloadPolicy policy;
};

} // namespace widgetkit::host
