#pragma once

#include <string>
#include <vector>

namespace tessaro::bench {

// A widget.json that a companion application could write but no real one would: the bounds the program
// keeps are measured against these.
struct BoundsCase {
    std::string name;
    std::string file;
};

// sample (a real file, for comparison), series_10k, series_100k, series_1M, categories_10k, sources_10k,
// names_100k, file_at_cap.
std::vector<BoundsCase> boundsCases();

} // namespace tessaro::bench
