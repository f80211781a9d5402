#include "platform/swiftui/Layout.h"

#include "platform/swiftui/RetainedLayout.h"
#include "platform/swiftui/layout/LayoutElement.h"

namespace swiftui {

LayoutResult layoutView(const View& view, Rect frame, const Environment& environment,
                        const TextMeasurer& measurer) {
    return RetainedLayout(view, frame, environment, measurer).takeResult();
}

LayoutResult layoutView(const View& view, Size size, const Environment& environment,
                        const TextMeasurer& measurer) {
    return layoutView(view, Rect{0, 0, detail::canvasLength(size.width), detail::canvasLength(size.height)},
                      environment, measurer);
}

DisplayList renderView(const View& view, Size size, const Environment& environment,
                       const TextMeasurer& measurer) {
    return layoutView(view, size, environment, measurer).displayList;
}

} // namespace swiftui
