#pragma once

#include "platform/widgetkit/host/HostedEntry.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace widgetkit::host {

// {"date":D, …the program's fields}
nlohmann::ordered_json entryJson(const HostedEntry& entry);
// {"after":D}, {"atEnd":true} or {"never":true}
nlohmann::ordered_json policyJson(const TimelineReloadPolicy& policy);
// {"entries":[…],"policy":{…}}
nlohmann::ordered_json timelineJson(const HostedTimeline& timeline);

// One JSON text on one line. Text that is not UTF-8 is replaced rather than failing the output.
void printJson(std::ostream& out, const nlohmann::ordered_json& value);

// "date: D" and the program's summary lines, indented by `indent` spaces.
void printEntrySummary(std::ostream& out, const HostedEntry& entry, int indent = 0);

// The entry as the verbs that print one show it: one JSON text, or the readable summary.
enum class EntryForm { summary, json };
void printEntry(std::ostream& out, const HostedEntry& entry, EntryForm form);

} // namespace widgetkit::host
