#pragma once

#include "platform/swiftui/Geometry.h"

#include <limits>
#include <optional>

namespace swiftui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// What a parent offers a child: a length per axis, or none to ask for the child's ideal size.
// 0 asks for the child's minimum, infinity for its maximum.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    static constexpr ProposedSize ideal() { return {}; }
    static constexpr ProposedSize exactly(Size size) { return {size.width, size.height}; }

    friend constexpr bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

} // namespace swiftui
