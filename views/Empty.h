#pragma once

#include "platform/swiftui/View.h"

namespace tessaro {

// The whole content of a widget with nothing to show: the product's label at the top and an
// invitation to open the companion application at the bottom.
struct Empty : swiftui::Modifiers<Empty> {
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
