#pragma once

#include "platform/swiftui/Alignment.h"
#include "platform/swiftui/View.h"

#include <vector>

namespace swiftui {

// Children from top to bottom, `spacing` apart (8 when not given), lined up by `alignment`.
class VStack : public View {
public:
    explicit VStack(std::vector<View> children);
    VStack(HorizontalAlignment alignment, std::vector<View> children);
    VStack(HorizontalAlignment alignment, double spacing, std::vector<View> children);
};

} // namespace swiftui
