#pragma once

#include "platform/swiftui/Geometry.h"

namespace swiftui {

// What a GeometryReader tells its content: the size it was given.
struct GeometryProxy {
    Size size;
};

} // namespace swiftui
