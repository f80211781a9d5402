/*
 * Works out how placements name a GDK monitor. monitorName answers from a string kept on the
 * GdkMonitor itself and looks the name up only when none is there yet: on Wayland through
 * waylandConnector, whose listeners write what the compositor sends into a Lookup on its stack,
 * elsewhere from the monitor's model. monitorIdentity starts from that name and adds the make and
 * model.
 */
#include "platform/widgetkit/desktop/MonitorName.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <cstring>
#include <gdk/gdkwayland.h>

namespace widgetkit::desktop {

namespace {

constexpr const char* kNameKey = "widgetkit-desktop-connector";

struct Lookup {
    zxdg_output_manager_v1* manager = nullptr;
    std::string name;
};

void onGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version) {
    auto* lookup = static_cast<Lookup*>(data);
    // Version 2 is the first that names its outputs.
    if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && version >= 2 &&
        lookup->manager == nullptr) {
        // Bound at exactly 2 even when the compositor offers more, to match the handlers in
        // kOutput.
        lookup->manager = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, id, &zxdg_output_manager_v1_interface, 2));
    }
}

// Does nothing but must exist: libwayland aborts when an event arrives for a null handler. The
// same goes for the empty handlers below.
void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry{&onGlobal, &onGlobalRemove};

void onPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void onSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void onDone(void*, zxdg_output_v1*) {}
void onName(void* data, zxdg_output_v1*, const char* name) {
    static_cast<Lookup*>(data)->name = name;
}
void onDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kOutput{&onPosition, &onSize, &onDone, &onName, &onDescription};

// On a queue of its own, so the toolkit's events are neither taken nor held up.
std::string waylandConnector(GdkMonitor* monitor) {
    wl_display* display = gdk_wayland_display_get_wl_display(gdk_monitor_get_display(monitor));
    wl_output* output = gdk_wayland_monitor_get_wl_output(monitor);
    if (display == nullptr || output == nullptr) {
        return {};
    }
    wl_event_queue* queue = wl_display_create_queue(display);
    // The queue is set on a wrapper, not on the display, which the toolkit shares. Objects made
    // through the wrapper inherit the queue from birth, so none of their events can land on the
    // default queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
    wl_registry* registry = wl_display_get_registry(wrapped);
    Lookup lookup;
    wl_registry_add_listener(registry, &kRegistry, &lookup);
    // The first round trip brings the globals and so the manager; the second, below, brings the
    // name of the output asked about. Both block until the compositor answers.
    wl_display_roundtrip_queue(display, queue);
    if (lookup.manager != nullptr) {
        zxdg_output_v1* named = zxdg_output_manager_v1_get_xdg_output(lookup.manager, output);
        zxdg_output_v1_add_listener(named, &kOutput, &lookup);
        wl_display_roundtrip_queue(display, queue);
        zxdg_output_v1_destroy(named);
        zxdg_output_manager_v1_destroy(lookup.manager);
    }
    // The proxies go before the queue they are attached to.
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    return lookup.name;
}

} // namespace

std::string monitorName(GdkMonitor* monitor) {
    if (monitor == nullptr) {
        return {};
    }
    if (const auto* known = static_cast<const char*>(g_object_get_data(G_OBJECT(monitor), kNameKey))) {
        return known;
    }
    std::string name;
    if (GDK_IS_WAYLAND_DISPLAY(gdk_monitor_get_display(monitor))) {
        name = waylandConnector(monitor);
    } else if (const char* model = gdk_monitor_get_model(monitor)) {
        name = model;
    }
    // An empty name is kept as well: "" is not a null pointer, so the lookup above finds it and
    // the compositor is not asked again. GLib frees the copy along with the monitor.
    g_object_set_data_full(G_OBJECT(monitor), kNameKey, g_strdup(name.c_str()), g_free);
    return name;
}

MonitorIdentity monitorIdentity(GdkMonitor* monitor) {
    MonitorIdentity identity{monitorName(monitor), {}, {}};
    if (monitor == nullptr) {
        return identity;
    }
    if (const char* make = gdk_monitor_get_manufacturer(monitor)) {
        identity.make = make;
    }
    if (const char* model = gdk_monitor_get_model(monitor); model != nullptr && identity.connector != model) {
        identity.model = model;
    }
    return identity;
}

} // namespace widgetkit::desktop
