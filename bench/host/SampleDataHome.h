#pragma once

#include <string>

namespace tessaro::bench {

// Points the program at a data home of its own (XDG_DATA_HOME) holding the sample as a real shared file,
// so timelines carry figures to draw instead of the empty state. Returns the folder; the caller removes
// it when done.
std::string useSampleDataHome();

void removeDataHome(const std::string& folder);

} // namespace tessaro::bench
