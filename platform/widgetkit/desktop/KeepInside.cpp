#include "platform/widgetkit/desktop/KeepInside.h"

#include <algorithm>

namespace widgetkit::desktop {

namespace {

// One axis: the start of a span of `length` kept within [low, low + room).
int keepSpan(int start, int length, int low, int room) {
    if (length >= room) {
        return low;
    }
    return std::clamp(start, low, low + room - length);
}

} // namespace

ScreenBox keepInside(ScreenBox widget, ScreenBox area) {
    if (area.width <= 0 || area.height <= 0) {
        return widget;
    }
    widget.x = keepSpan(widget.x, widget.width, area.x, area.width);
    widget.y = keepSpan(widget.y, widget.height, area.y, area.height);
    return widget;
}

} // namespace widgetkit::desktop
