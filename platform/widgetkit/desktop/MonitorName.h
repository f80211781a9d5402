#pragma once

#include <gdk/gdk.h>
#include <string>

namespace widgetkit::desktop {

// A monitor's connector name ("HDMI-A-1"), as placements name monitors. X11 gives it as the monitor's
// model; a Wayland compositor gives it through xdg-output, asked once a monitor. Empty when unknown.
std::string monitorName(GdkMonitor* monitor);

} // namespace widgetkit::desktop
