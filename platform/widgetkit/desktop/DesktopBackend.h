#pragma once

#include <string>

namespace widgetkit::desktop {

// How widgets are kept on the desktop, below other windows.
enum class DesktopBackend {
    layerShell, // a Wayland compositor with layer-shell: a surface on its bottom layer
    x11,        // X11 (also through XWayland): a window typed and stated as part of the desktop
    plain,      // neither: an undecorated window, as the window manager sees fit
};

// Chooses before the toolkit starts: a Wayland session whose compositor offers layer-shell keeps
// Wayland; one without it is sent to XWayland (when there is one), and `note` says so in one line.
DesktopBackend chooseDesktopBackend(std::string& note);

} // namespace widgetkit::desktop
