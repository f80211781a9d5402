#include "platform/swiftui/Layout.h"

#include "platform/swiftui/layout/LayoutElement.h"
#include "platform/swiftui/layout/MirroredElement.h"

#include <cmath>

namespace swiftui {

namespace {

double canvasLength(double length) {
    return std::isfinite(length) && length > 0 ? length : 0;
}

} // namespace

LayoutResult layoutView(const View& view, Rect frame, const Environment& environment,
                        const TextMeasurer& measurer) {
    frame = detail::finiteRect(frame);
    LayoutResult result;
    result.root.kind = "root";
    result.root.frame = frame;
    result.displayList.size = {canvasLength(frame.maxX()), canvasLength(frame.maxY())};

    detail::BuildContext context{measurer, std::nullopt, std::nullopt, 0};
    detail::ElementList elements;
    detail::buildView(view, environment, context, elements);
    result.containerBackground = context.containerBackground;
    if (result.containerBackground) {
        result.containerBackground = detail::cleanedColor(*result.containerBackground);
    }

    // The display list is in left-to-right coordinates; a right-to-left layout is placed as its
    // mirror image.
    if (environment.layoutDirection == LayoutDirection::rightToLeft) {
        elements = detail::mirrored(std::move(elements));
    }
    detail::placeOverlaid(elements, frame, ProposedSize::exactly(frame.size()), Alignment::center,
                          result.root, result.displayList);
    return result;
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
