#include "platform/widgetkit/desktop/DesktopBackend.h"

#include <cstdlib>
#include <cstring>
#include <gtk/gtk.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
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
void probeWayland(const char* display, DisplaysFound& found) {
    wl_display* connection = wl_display_connect(display);
    if (connection == nullptr) {
        return;
    }
    found.wayland = true;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    wl_display_roundtrip(connection);
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    found.layerShell = offered;
}

// Whether DISPLAY names an X server that takes a connection. Only the local form (":N", "unix:N") is
// tried, on its socket; a display on another host is taken on trust.
bool x11Answers(const std::string& display) {
    std::string number = display;
    if (number.starts_with("unix:")) {
        number = number.substr(4);
    }
    if (!number.starts_with(':')) {
        return true;
    }
    number =
        number.substr(1, number.find('.') == std::string::npos ? std::string::npos : number.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

bool present(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

BackendChoice chooseDesktopBackend() {
    DisplaysFound found;
    if (present("WAYLAND_DISPLAY")) {
        probeWayland(std::getenv("WAYLAND_DISPLAY"), found);
    }
    found.x11 = present("DISPLAY") && x11Answers(std::getenv("DISPLAY"));
    const char* asked = std::getenv("GDK_BACKEND");
    BackendChoice choice = chooseBackend(asked != nullptr ? asked : "", found);
    if (choice.backend) {
        // GDK_BACKEND would overrule the allowed backends: the toolkit starts with the choice.
        g_setenv("GDK_BACKEND", choice.gdkBackend.c_str(), TRUE);
        gdk_set_allowed_backends(choice.gdkBackend.c_str());
    }
    return choice;
}

} // namespace widgetkit::desktop
