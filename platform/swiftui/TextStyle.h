#pragma once

#include "platform/swiftui/Color.h"
#include "platform/swiftui/Font.h"

namespace swiftui {

// Everything about a run of text that changes its shape (the colour does not, but travels with it).
struct TextStyle {
    Font font;
    double tracking = 0;           // extra points between letters
    bool monospacedDigits = false; // tabular figures
    Color color;

    friend constexpr bool operator==(const TextStyle&, const TextStyle&) = default;
};

} // namespace swiftui
