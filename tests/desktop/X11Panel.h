#pragma once

#include <string>

namespace tessaro::desktop_testing {

// A panel along the top of an X screen, as a desktop's panel is made: a dock window that reserves its
// height with _NET_WM_STRUT_PARTIAL, so the window manager takes it off the work area (_NET_WORKAREA).
// It stays while the value lives.
class X11Panel {
public:
    X11Panel(const std::string& display, int height);
    ~X11Panel();
    X11Panel(const X11Panel&) = delete;
    X11Panel& operator=(const X11Panel&) = delete;

    // The work area's top as the window manager says it, or -1.
    int workAreaTop() const;

    // Withdraws the panel and maps it again: a window manager still starting up can miss the first map
    // (openbox names itself on the root before it takes over the root's maps), and then never manages
    // the panel nor leaves room for it.
    void mapAgain();

private:
    unsigned long window_ = 0;
    void* connection_ = nullptr; // the Xlib Display, kept out of this header: its macros clash with tests'
};

} // namespace tessaro::desktop_testing
