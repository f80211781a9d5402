#pragma once

#include "platform/swiftui/Alignment.h"
#include "platform/swiftui/View.h"

#include <vector>

namespace swiftui {

// Children on top of each other, the first lowest, each offered the whole proposal and lined up by
// `alignment`; the stack is as big as the union of its children.
class ZStack : public View {
public:
    explicit ZStack(std::vector<View> children);
    ZStack(Alignment alignment, std::vector<View> children);
};

} // namespace swiftui
