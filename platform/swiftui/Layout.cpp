#include "platform/swiftui/Layout.h"

#include "platform/swiftui/RetainedLayout.h"

#include <cmath>

namespace swiftui {

namespace {

double canvasLength(double length) {
    return std::isfinite(length) && length > 0 ? length : 0;
}

} // namespace

LayoutResult layoutView(const View& view, Rect frame, const Environment& environment,
                        const TextMeasurer& measurer) {
    return RetainedLayout(view, frame, environment, measurer).takeResult();
}

LayoutResult layoutView(const View& view, Size size, const Environment& environment,
                        const TextMeasurer& measurer) {
    return layoutView(view, Rect{0, 0, canvasLength(size.width), canvasLength(size.height)}, environment,
                      measurer);
}

DisplayList renderView(const View& view, Size size, const Environment& environment,
                       const TextMeasurer& measurer) {
    return layoutView(view, size, environment, measurer).displayList;
}

} // namespace swiftui
