#pragma once

#include "data/Snapshot.h"

#include <string>
#include <vector>

namespace tessaro {

// A few readable lines about a snapshot, for a person at a terminal: the month and its figures, then
// each list in file order.
std::vector<std::string> snapshotSummary(const Snapshot& snapshot);

} // namespace tessaro
