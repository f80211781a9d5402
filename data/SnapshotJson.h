#pragma once

#include "data/Snapshot.h"

#include <nlohmann/json.hpp>

namespace tessaro {

// The snapshot in the shape of the shared file, keys in the record's order: "budget" is null when
// absent, "updatedAt" an internet date-time in UTC with milliseconds, every number as the shortest text
// that reads back to the same double, lists in their order. The host prints entries with it; it reads
// back through the decoder to an equal snapshot (to the millisecond).
nlohmann::ordered_json snapshotJson(const Snapshot& snapshot);

} // namespace tessaro
