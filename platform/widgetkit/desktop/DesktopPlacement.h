#pragma once

#include "platform/widgetkit/WidgetFamily.h"

#include <cstddef>
#include <string>
#include <vector>

namespace widgetkit::desktop {

// One widget the user has put on the desktop: which widget in which size, on which monitor (by its
// connector name, such as "HDMI-A-1", and the screen's make and model when known) and where on it, in
// points from the monitor's top-left corner (on a layer-shell compositor, from the corner of the area
// its bars leave free: layer surfaces are placed within it).
struct DesktopPlacement {
    std::string kind;
    WidgetFamily family = WidgetFamily::systemMedium;
    std::string monitor;
    int x = 0;
    int y = 0;
    std::string monitorMake;
    std::string monitorModel;

    friend bool operator==(const DesktopPlacement&, const DesktopPlacement&) = default;
};

using DesktopPlacements = std::vector<DesktopPlacement>;

// The most widgets shown at once; placements beyond it are kept in the file but not shown.
constexpr std::size_t kMostShownPlacements = 64;

} // namespace widgetkit::desktop
