#pragma once

#include "platform/swiftui/Alignment.h"

#include <optional>

namespace swiftui {

// The arguments of `frame`, written with designated initialisers in this order:
//   .frame({.width = 7, .height = 7})
//   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
// A fixed length on an axis wins over the flexible bounds of that axis.
struct FrameParameters {
    std::optional<double> width = std::nullopt;
    std::optional<double> height = std::nullopt;
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
};

} // namespace swiftui
