#pragma once

#include <optional>
#include <string>

namespace widgetkit::desktop {

// How widgets are kept on the desktop, below other windows.
enum class DesktopBackend {
    layerShell, // a Wayland compositor with layer-shell: a surface on its bottom layer
    x11,        // X11 (also through XWayland): a window typed and stated as part of the desktop
    plain,      // neither: an undecorated window, as the window manager sees fit
};

// What the session offers, probed before the toolkit starts.
struct DisplaysFound {
    bool wayland = false;    // WAYLAND_DISPLAY names a compositor that answers
    bool layerShell = false; // … and it offers zwlr_layer_shell_v1
    bool x11 = false;        // DISPLAY names an X server that answers
};

struct BackendChoice {
    std::optional<DesktopBackend> backend; // none: no display can be opened, and `note` says so
    std::string gdkBackend;                // the toolkit's backend: "wayland" or "x11"
    std::string note;                      // one line for the log, or empty
};

// Chooses the backend. `asked` is GDK_BACKEND (empty when unset): its first entry that can work here is
// honoured ("*" lets the host choose); when none can, the host chooses and the note says what was
// asked and what is used instead. The host's own choice: Wayland when the compositor offers
// layer-shell; else X11 (XWayland) when there is an X server; else a plain Wayland window. Wayland asked
// for on a compositor without layer-shell is honoured only when there is no X server to use instead:
// there, widgets cannot be kept on the desktop.
BackendChoice chooseBackend(const std::string& asked, const DisplaysFound& found);

} // namespace widgetkit::desktop
