#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace widgetkit::desktop {

// How placements name a monitor: its connector ("HDMI-A-1"; X11: the RandR output's name) and the
// maker and model of the screen as the toolkit reports them (empty when it reports none, and in files
// written before they were kept).
struct MonitorIdentity {
    std::string connector;
    std::string make;
    std::string model;

    friend bool operator==(const MonitorIdentity&, const MonitorIdentity&) = default;
};

// Which of `present` is the screen `saved` names, or none. The same screen may come back on another
// connector, and X11, XWayland and Wayland spell one connector differently ("HDMI-1", "HDMI-A-1",
// "HDMI1"), so the best of these wins: the same make and model; the same connector; the same connector
// once spelling is set aside. A monitor whose known make or model differs from the saved one's counts
// only by its connector.
std::optional<std::size_t> findMonitor(const MonitorIdentity& saved,
                                       std::span<const MonitorIdentity> present);

} // namespace widgetkit::desktop
