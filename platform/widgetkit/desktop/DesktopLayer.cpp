#include "platform/widgetkit/desktop/DesktopLayer.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <gdk/gdkx.h>
#include <gtk-layer-shell.h>

namespace widgetkit::desktop {

namespace {

// GDK offers every window WM_TAKE_FOCUS. With it, a window manager may count the window as one that
// can be focused (a click sends it the offer, the switcher lists it) even though it declines; without
// it and with the input hint false the window is of the "no input" kind, which is never focused.
void declineFocusOffers(GtkWidget* widget, gpointer) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) {
        return;
    }
    GdkDisplay* display = gdk_window_get_display(window);
    ::Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const Window id = GDK_WINDOW_XID(window);
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(xdisplay, id, &protocols, &count) == 0) {
        return;
    }
    const Atom takeFocus = gdk_x11_get_xatom_by_name_for_display(display, "WM_TAKE_FOCUS");
    Atom* end = std::remove(protocols, protocols + count, takeFocus);
    XSetWMProtocols(xdisplay, id, protocols, static_cast<int>(end - protocols));
    XFree(protocols);
}

} // namespace

void keepOnDesktop(GtkWindow* window, DesktopBackend backend) {
    switch (backend) {
    case DesktopBackend::layerShell:
        gtk_layer_init_for_window(window);
        gtk_layer_set_namespace(window, "widgets");
        gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_BOTTOM);
        gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
        gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
        gtk_layer_set_anchor(window, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
        break;
    case DesktopBackend::x11:
        // A normal window kept below: window managers stack the layer of such windows above the
        // desktop type's layer and below normal windows, so a desktop shell's desktop window, mapped
        // later or clicked, stays under the widgets. (Typed DESKTOP, they would share its layer.)
        // Not UTILITY: some managers raise a utility window without a parent to its group's highest
        // layer, which is the gallery's while it is open.
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
        gtk_window_set_keep_below(window, TRUE);
        gtk_window_stick(window);
        gtk_window_set_skip_taskbar_hint(window, TRUE); // also what keeps it out of the switchers
        gtk_window_set_skip_pager_hint(window, TRUE);
        gtk_window_set_accept_focus(window, FALSE); // WM_HINTS input false
        gtk_window_set_focus_on_map(window, FALSE); // _NET_WM_USER_TIME 0 when mapped
        g_signal_connect_after(window, "realize", G_CALLBACK(&declineFocusOffers), nullptr);
        break;
    case DesktopBackend::plain:
        gtk_window_set_skip_taskbar_hint(window, TRUE);
        gtk_window_set_skip_pager_hint(window, TRUE);
        break;
    }
}

} // namespace widgetkit::desktop
