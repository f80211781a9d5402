#pragma once

#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/TextStyle.h"

#include <string>
#include <string_view>
#include <vector>

namespace swiftui {

// One line of text exactly as it will be drawn.
struct TextLine {
    std::string text; // after wrapping and truncation (a truncated line ends with "…")
    Rect frame;       // relative to the top-leading corner of the whole text
};

struct MeasuredText {
    std::vector<TextLine> lines;
    Size size; // the union of the line frames
};

// How layout learns the size of text. The renderer implements it with the same font set-up that it
// paints with, so text drawn is text measured; tests use a fake with fixed metrics.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Lays `text` out in `style`. `maxWidth` may be infinite (no wrapping). `maxLines` of 0 means no
    // limit; otherwise the text wraps onto at most that many lines and the last one ends with a tail
    // ellipsis when the text does not fit. A text that cannot fit even one character keeps "…".
    virtual MeasuredText measure(std::string_view text, const TextStyle& style, double maxWidth,
                                 int maxLines) const = 0;
};

} // namespace swiftui
