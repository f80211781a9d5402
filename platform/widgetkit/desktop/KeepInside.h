#pragma once

namespace widgetkit::desktop {

// A rectangle on the screen in whole points.
struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// Where a widget at `widget` is shown within `area` (a monitor's work area): moved as little as
// possible so that it lies wholly inside. A widget wider or taller than the area is put at the area's
// left or top edge, so its top-left part (where its heading is) shows. An empty area leaves it as is.
ScreenBox keepInside(ScreenBox widget, ScreenBox area);

} // namespace widgetkit::desktop
