#pragma once

#include "platform/swiftui/Color.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/swiftui/LaidOutView.h"

#include <optional>

namespace swiftui {

// A laid-out tree: its frames, the display list painted from them, and the container background the
// tree asked for (the widget host paints it).
struct LayoutResult {
    LaidOutView root;
    DisplayList displayList;
    std::optional<Color> containerBackground;
};

} // namespace swiftui
