#include "platform/widgetkit/desktop/BackendChoice.h"

#include <sstream>

namespace widgetkit::desktop {

namespace {

BackendChoice hostChoice(const DisplaysFound& found) {
    if (found.wayland && found.layerShell) {
        return {DesktopBackend::layerShell, "wayland", {}};
    }
    if (found.wayland && found.x11) {
        return {DesktopBackend::x11, "x11",
                "the Wayland compositor offers no layer-shell; the widgets use X11 through XWayland"};
    }
    if (found.wayland) {
        return {DesktopBackend::plain, "wayland",
                "the Wayland compositor offers no layer-shell and there is no X11 display; the widgets are "
                "plain windows"};
    }
    if (found.x11) {
        return {DesktopBackend::x11, "x11", {}};
    }
    return {std::nullopt,
            {},
            "cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY names one that answers"};
}

// The asked entry when it can work here.
std::optional<BackendChoice> honoured(const std::string& entry, const DisplaysFound& found) {
    if (entry == "*") {
        const BackendChoice choice = hostChoice(found);
        return choice.backend ? std::optional(choice) : std::nullopt;
    }
    if (entry == "x11" && found.x11) {
        return BackendChoice{DesktopBackend::x11, "x11", {}};
    }
    if (entry == "wayland" && found.wayland && (found.layerShell || !found.x11)) {
        return hostChoice({true, found.layerShell, false});
    }
    return std::nullopt;
}

std::string why(const std::string& asked, const DisplaysFound& found) {
    if (asked.find("wayland") != std::string::npos && found.wayland && !found.layerShell) {
        return "the Wayland compositor offers no layer-shell, so widgets cannot stay on its desktop";
    }
    return "no display of that kind answers here";
}

} // namespace

BackendChoice chooseBackend(const std::string& asked, const DisplaysFound& found) {
    if (asked.empty()) {
        return hostChoice(found);
    }
    std::istringstream entries(asked);
    for (std::string entry; std::getline(entries, entry, ',');) {
        if (std::optional<BackendChoice> choice = honoured(entry, found)) {
            return *choice;
        }
    }
    BackendChoice instead = hostChoice(found);
    if (instead.backend) {
        const char* used = *instead.backend == DesktopBackend::x11          ? "X11"
                           : *instead.backend == DesktopBackend::layerShell ? "Wayland"
                                                                            : "plain Wayland windows";
        instead.note = "GDK_BACKEND=" + asked + " cannot be used (" + why(asked, found) + "); using " + used +
                       " instead";
    } else {
        instead.note = "GDK_BACKEND=" + asked + ": " + instead.note;
    }
    return instead;
}

} // namespace widgetkit::desktop
