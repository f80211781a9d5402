#pragma once

#include "platform/swiftui/Alignment.h"
#include "platform/swiftui/View.h"

#include <vector>

namespace swiftui {

// Children from leading to trailing, `spacing` apart (8 when not given), lined up by `alignment`.
class HStack : public View {
public:
    explicit HStack(std::vector<View> children);
    HStack(VerticalAlignment alignment, std::vector<View> children);
    HStack(VerticalAlignment alignment, double spacing, std::vector<View> children);
};

} // namespace swiftui
