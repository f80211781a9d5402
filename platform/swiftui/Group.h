#pragma once

#include "platform/swiftui/View.h"

#include <vector>

namespace swiftui {

// Its children stand in its place, as if written in the parent directly; a modifier on the group
// applies to each of them.
class Group : public View {
public:
    explicit Group(std::vector<View> children);
};

} // namespace swiftui
