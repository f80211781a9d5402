#pragma once

#include "platform/swiftui/Color.h"

namespace tessaro {

// The widgets' four colours, each built once from its hex text on first use.
struct Palette {
    static const swiftui::Color& ink();   // "#1c1b19", the background of every widget
    static const swiftui::Color& bone();  // "#ebeae6", primary text and neutral marks
    static const swiftui::Color& muted(); // "#8d8a84", secondary text
    static const swiftui::Color& lime();  // "#c9f27a", the accent
};

} // namespace tessaro
