#pragma once

#include "platform/widgetkit/WidgetFamily.h"

#include <string>
#include <vector>

namespace widgetkit::desktop {

// One widget the user has put on the desktop: which widget in which size, on which monitor (by its
// connector name, such as "HDMI-A-1") and where on it, in points from the monitor's top-left corner.
struct DesktopPlacement {
    std::string kind;
    WidgetFamily family = WidgetFamily::systemMedium;
    std::string monitor;
    int x = 0;
    int y = 0;

    friend bool operator==(const DesktopPlacement&, const DesktopPlacement&) = default;
};

using DesktopPlacements = std::vector<DesktopPlacement>;

} // namespace widgetkit::desktop
