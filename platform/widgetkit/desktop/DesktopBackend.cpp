#include "platform/widgetkit/desktop/DesktopBackend.h"

#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <wayland-client.h>

namespace widgetkit::desktop {

namespace {

void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0) {
        *static_cast<bool*>(data) = true;
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{&onGlobal, &onGlobalRemove};

// Asks the compositor for its globals once, on a connection of our own that is closed at once.
bool compositorOffersLayerShell(const char* display) {
    wl_display* connection = wl_display_connect(display);
    if (connection == nullptr) {
        return false;
    }
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    wl_display_roundtrip(connection);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    return offered;
}

bool present(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

DesktopBackend chooseDesktopBackend(std::string& note) {
    const char* allowed = std::getenv("GDK_BACKEND");
    const bool x11Asked = allowed != nullptr && std::strcmp(allowed, "x11") == 0;
    if (present("WAYLAND_DISPLAY") && !x11Asked) {
        if (compositorOffersLayerShell(std::getenv("WAYLAND_DISPLAY"))) {
            gdk_set_allowed_backends("wayland");
            return DesktopBackend::layerShell;
        }
        if (present("DISPLAY")) {
            note = "the Wayland compositor offers no layer-shell; the widgets use X11 through XWayland";
            gdk_set_allowed_backends("x11");
            return DesktopBackend::x11;
        }
        note = "the Wayland compositor offers no layer-shell and there is no X11 display; the widgets are "
               "plain windows";
        gdk_set_allowed_backends("wayland");
        return DesktopBackend::plain;
    }
    if (present("DISPLAY")) {
        gdk_set_allowed_backends("x11");
        return DesktopBackend::x11;
    }
    return DesktopBackend::plain;
}

} // namespace widgetkit::desktop
