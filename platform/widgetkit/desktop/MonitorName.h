#pragma once

#include "platform/widgetkit/desktop/MonitorIdentity.h"

#include <gdk/gdk.h>
#include <string>

namespace widgetkit::desktop {

// A monitor's connector name ("HDMI-A-1"), as placements name monitors. X11 gives it as the monitor's
// model; a Wayland compositor gives it through xdg-output, asked once a monitor. Empty when unknown.
std::string monitorName(GdkMonitor* monitor);

// The monitor as placements name it: the connector above, and the make and model GDK reports (X11 gives
// the connector as the model: that is no model, and left empty).
MonitorIdentity monitorIdentity(GdkMonitor* monitor);

} // namespace widgetkit::desktop
