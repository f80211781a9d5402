// A window for the X11 screen tests to put beside the widgets: `desktop` (a desktop shell's desktop
// window: typed DESKTOP, the whole screen) or `normal` (an ordinary window that takes focus), filled with
// one colour. Prints "mapped 0xID" once mapped, then one line a button press ("press BUTTON X Y", root
// coordinates) and focus change ("focus in" / "focus out"; not a grab's), flushed, for the test to read.
//
// Usage: x11_test_window desktop|normal RRGGBB [X Y WIDTH HEIGHT]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: x11_test_window desktop|normal RRGGBB [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    const bool desktop = std::strcmp(argv[1], "desktop") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    int x = 0;
    int y = 0;
    unsigned width = unsigned(DisplayWidth(display, screen));
    unsigned height = unsigned(DisplayHeight(display, screen));
    if (argc == 7) {
        x = std::atoi(argv[3]);
        y = std::atoi(argv[4]);
        width = unsigned(std::atoi(argv[5]));
        height = unsigned(std::atoi(argv[6]));
    }
    // The default visual is 24-bit true colour on the test's servers: the pixel is the colour.
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0, 0, colour);

    const std::string name = std::string("tessaro-test-") + argv[1];
    XStoreName(display, window, name.c_str());
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = int(width);
    size.height = int(height);
    XSetWMNormalHints(display, window, &size);
    const Atom type =
        XInternAtom(display, desktop ? "_NET_WM_WINDOW_TYPE_DESKTOP" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);

    XSelectInput(display, window, StructureNotifyMask | ButtonPressMask | FocusChangeMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            std::printf("mapped 0x%lx\n", window);
            break;
        case ButtonPress:
            std::printf("press %u %d %d\n", event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root);
            break;
        case FocusIn:
        case FocusOut:
            if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) {
                continue; // a keyboard grab borrows the focus; it is no change of window
            }
            std::printf(event.type == FocusIn ? "focus in\n" : "focus out\n");
            break;
        default:
            continue;
        }
        std::fflush(stdout);
    }
}
