#pragma once

#include "platform/swiftui/Color.h"
#include "platform/swiftui/View.h"

namespace swiftui {

// A rectangle that fills its frame, in the foreground style unless filled with a colour.
class Rectangle : public View {
public:
    Rectangle();
    View fill(Color color) const;
};

} // namespace swiftui
