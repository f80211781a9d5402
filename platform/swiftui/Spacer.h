#pragma once

#include "platform/swiftui/View.h"

namespace swiftui {

// Takes the free length along its stack's axis, never less than its minimum (0 when not given); across
// the axis it takes nothing. Outside a stack it takes what it is offered on both axes.
class Spacer : public View {
public:
    Spacer();
    explicit Spacer(double minLength);
};

} // namespace swiftui
