#pragma once

#include <string>

namespace tessaro {

// Why a file did not decode: where (such as "categories[2].color") and what was wrong. Only tests and
// debugging read it; the loader drops it.
struct DecodingError {
    std::string codingPath;
    std::string description;

    friend bool operator==(const DecodingError&, const DecodingError&) = default;
};

} // namespace tessaro
