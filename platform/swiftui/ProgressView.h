#pragma once

#include "platform/swiftui/View.h"

namespace swiftui {

// A thin linear bar, filled to value ÷ total in the tint with a faint track; the fraction is pinned
// to 0…1 (a total that is not above 0, or anything not a number, shows an empty bar). It takes the
// width it is offered.
class ProgressView : public View {
public:
    explicit ProgressView(double value, double total = 1);
};

} // namespace swiftui
