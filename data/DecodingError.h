#pragma once

#include <cstddef>
#include <string>

namespace tessaro {

// Why a file did not decode: where (such as "categories[2].color") and what was wrong. Only tests and
// debugging read it; the loader drops it.
struct DecodingError {
    std::string codingPath;
    std::string description;

    friend bool operator==(const DecodingError&, const DecodingError&) = default;
};

// The same with where in the file's bytes the fault lies (the start of the token it was found in), for
// the command line that explains a refused file.
struct LocatedDecodingError {
    DecodingError error;
    std::size_t offset = 0;
};

} // namespace tessaro
