/*
 * Holds one X connection open for the panel's whole life: the constructor maps the dock window
 * over it, and the other methods reuse it. If the display cannot be opened, the connection stays
 * null, so mapAgain() does nothing and workAreaTop() gives -1.
 */
#include "tests/desktop/X11Panel.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro::desktop_testing {

namespace {

Display* xlib(void* connection) {
    return static_cast<Display*>(connection);
}

} // namespace

X11Panel::X11Panel(const std::string& display, int height) {
    Display* connection = XOpenDisplay(display.c_str());
    connection_ = connection;
    if (connection == nullptr) {
        return;
    }
    const int screen = DefaultScreen(connection);
    const int width = DisplayWidth(connection, screen);
    const Window window = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0,
                                              unsigned(width), unsigned(height), 0, 0, 0x202020);
    // The type and struts are set before the map, so they are there when the window manager first
    // looks at the window.
    const Atom dock = XInternAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // Order: left, right, top, bottom, then a start and end for each side. Height 30 on a
    // 1920-pixel screen reserves 30 at the top, from x 0 to 1919. Xlib takes format 32 items as
    // longs, whatever their size.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    // The older property is just the first four values.
    XChangeProperty(connection, window, XInternAtom(connection, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(connection, window);
    // No event loop runs here, so the requests would otherwise stay in Xlib's buffer.
    XFlush(connection);
    window_ = window;
}

void X11Panel::mapAgain() {
    Display* connection = xlib(connection_);
    if (connection == nullptr) {
        return;
    }
    XUnmapWindow(connection, window_);
    XMapWindow(connection, window_);
    XFlush(connection);
}

X11Panel::~X11Panel() {
    if (connection_ != nullptr) {
        // Closing the connection also makes the server destroy the window.
        XCloseDisplay(xlib(connection_));
    }
}

int X11Panel::workAreaTop() const {
    Display* connection = xlib(connection_);
    if (connection == nullptr) {
        return -1;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int top = -1;
    if (XGetWindowProperty(connection, DefaultRootWindow(connection),
                           XInternAtom(connection, "_NET_WORKAREA", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (count >= 4) {
            // The items are x, y, width and height of the first desktop's work area; index 1 is
            // its top.
            top = int(reinterpret_cast<long*>(data)[1]);
        }
        XFree(data);
    }
    return top;
}

} // namespace tessaro::desktop_testing
