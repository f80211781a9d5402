#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/Color.h"
#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/TextStyle.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace swiftui {

// The display list: plain drawing commands in absolute points, in painting order. Layout writes it;
// every player (PNG, SVG, PDF, JSON) walks the same list.

struct FillRect {
    Rect frame;
    Color color;
};

struct FillRoundedRect {
    Rect frame;
    double cornerRadius = 0;
    Color color;
};

// One line of text; `frame` is its logical box (top-leading origin, the line's full height).
struct TextRun {
    Rect frame;
    std::string text;
    TextStyle style;
    // Set when the text shows the time elapsed since this date, so a live host can redraw it.
    std::optional<foundation::Date> elapsedSince;
};

// A linear progress bar: a faint rounded track and a rounded fill of `value` (0…1) of its width.
struct ProgressBar {
    Rect frame;
    double value = 0;
    Color tint;
    Color track;
    bool fillsFromRight = false; // in a right-to-left layout the fill starts at the right edge
};

// Everything drawn after this, up to the matching PopClip, is clipped to the rounded rectangle.
struct PushClip {
    Rect frame;
    double cornerRadius = 0;
};

struct PopClip {};

using DisplayCommand = std::variant<FillRect, FillRoundedRect, TextRun, ProgressBar, PushClip, PopClip>;

struct DisplayList {
    Size size; // the canvas, in points
    std::vector<DisplayCommand> commands;
};

} // namespace swiftui
