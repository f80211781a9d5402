#include "platform/widgetkit/host/EntryOutput.h"

#include "platform/foundation/ISO8601.h"

#include <string>

namespace widgetkit::host {

nlohmann::ordered_json entryJson(const HostedEntry& entry) {
    nlohmann::ordered_json json = {{"date", foundation::internetDateTime(entry.date)}};
    for (const auto& [key, value] : entry.description.fields.items()) {
        json[key] = value;
    }
    return json;
}

nlohmann::ordered_json policyJson(const TimelineReloadPolicy& policy) {
    switch (policy.kind()) {
    case TimelineReloadPolicy::Kind::after:
        return {{"after", foundation::internetDateTime(*policy.date())}};
    case TimelineReloadPolicy::Kind::atEnd:
        return {{"atEnd", true}};
    case TimelineReloadPolicy::Kind::never:
        break;
    }
    return {{"never", true}};
}

nlohmann::ordered_json timelineJson(const HostedTimeline& timeline) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const HostedEntry& entry : timeline.entries) {
        entries.push_back(entryJson(entry));
    }
    return {{"entries", std::move(entries)}, {"policy", policyJson(timeline.policy)}};
}

void printJson(std::ostream& out, const nlohmann::ordered_json& value) {
    out << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void printEntrySummary(std::ostream& out, const HostedEntry& entry, int indent) {
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    out << margin << "date: " << foundation::internetDateTime(entry.date) << '\n';
    for (const std::string& line : entry.description.summary) {
        out << margin << line << '\n';
    }
}

void printEntry(std::ostream& out, const HostedEntry& entry, EntryForm form) {
    if (form == EntryForm::json) {
        printJson(out, entryJson(entry));
    } else {
        printEntrySummary(out, entry);
    }
}

} // namespace widgetkit::host
