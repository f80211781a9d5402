#pragma once

#include "platform/swiftui/GeometryProxy.h"
#include "platform/swiftui/View.h"

#include <functional>

namespace swiftui {

// Takes all the space it is offered, builds its content for that size and places it at its
// top-leading corner.
class GeometryReader : public View {
public:
    explicit GeometryReader(std::function<View(const GeometryProxy&)> content);
};

} // namespace swiftui
