#pragma once

#include "platform/swiftui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace swiftui {

// One element of a laid-out tree, for tests and dumps: what it is, where it went (absolute points).
// Kinds: "VStack", "HStack", "ZStack", "Text", "Rectangle", "Spacer", "ProgressView",
// "GeometryReader", "frame", "root".
struct LaidOutView {
    std::string kind;
    Rect frame;
    std::string text;       // a Text's lines as drawn, joined with "\n"
    double fontSize = 0;    // a Text's font size as drawn (after any shrinking)
    std::string identifier; // from accessibilityIdentifier
    std::vector<LaidOutView> children;

    // Every element of the subtree (this one included) of that kind, in painting order.
    std::vector<const LaidOutView*> findAll(std::string_view kind) const;
    // The first element of the subtree with that identifier, or null.
    const LaidOutView* find(std::string_view identifier) const;

    // The subtree as indented text, one element a line, e.g.
    //   HStack (16, 16, 332 × 138)
    //     Text (16, 16, 120.5 × 41) 28.25pt "$2,597.26" #total
    // for reading a layout when a test fails.
    std::string dump() const;
};

} // namespace swiftui
