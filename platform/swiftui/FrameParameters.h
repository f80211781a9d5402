#pragma once

#include "platform/swiftui/Alignment.h"

#include <optional>

namespace swiftui {

// The arguments of `frame`, written with designated initialisers in this order:
//   .frame({.width = 7, .height = 7})
//   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
// A fixed length on an axis wins over the flexible bounds of that axis.
struct FrameParameters {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> minWidth;
    std::optional<double> idealWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> idealHeight;
    std::optional<double> maxHeight;
    Alignment alignment = Alignment::center;
};

} // namespace swiftui
