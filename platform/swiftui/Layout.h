#pragma once

#include "platform/swiftui/Environment.h"
#include "platform/swiftui/Geometry.h"
#include "platform/swiftui/LayoutResult.h"
#include "platform/swiftui/TextMeasurer.h"
#include "platform/swiftui/View.h"

namespace swiftui {

// Lays `view` out in a canvas of `size` points (its top-leading corner at the origin): the view is
// proposed the whole size and centred in it. A size that is not a finite, positive number counts as 0.
// The container background is reported, not painted.
LayoutResult layoutView(const View& view, Size size, const Environment& environment,
                        const TextMeasurer& measurer);

// The same, the display list only.
DisplayList renderView(const View& view, Size size, const Environment& environment,
                       const TextMeasurer& measurer);

// Lays `view` out inside `frame` of a larger canvas: proposed the frame's size and centred in it, with
// every frame and command in the canvas's points. The widget container places its content this way.
LayoutResult layoutView(const View& view, Rect frame, const Environment& environment,
                        const TextMeasurer& measurer);

} // namespace swiftui
