#include "platform/widgetkit/center/WidgetCenter.h"

#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <memory>
#include <optional>

namespace widgetkit {

namespace {

// A host that takes longer than this is busy or stuck; the request is not worth holding a script up.
constexpr int kAnswerTimeoutMs = 5000;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

// The session bus's address as the environment gives it. GIO would otherwise fall back to launching a
// bus of its own for an X display, which a command that only wants to notify must never do.
std::optional<std::string> sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return std::string(address);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code error;
        if (std::filesystem::is_socket(socket, error)) {
            return "unix:path=" + socket.string();
        }
    }
    return std::nullopt;
}

} // namespace

ReloadRequest reloadAllTimelines(const WidgetHostAddress& address) {
    const std::optional<std::string> busAddress = sessionBusAddress();
    if (!busAddress) {
        return {ReloadRequest::Outcome::noBus, {}};
    }
    GError* rawError = nullptr;
    const std::unique_ptr<GDBusConnection, ObjectUnref> connection(g_dbus_connection_new_for_address_sync(
        busAddress->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &rawError));
    if (!connection) {
        const std::unique_ptr<GError, ErrorFree> error(rawError);
        return {ReloadRequest::Outcome::noBus, error->message};
    }
    const std::unique_ptr<GVariant, VariantUnref> answer(
        g_dbus_connection_call_sync(connection.get(), address.busName.c_str(), address.objectPath.c_str(),
                                    address.interface.c_str(), "ReloadAllTimelines", nullptr, nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kAnswerTimeoutMs, nullptr, &rawError));
    if (answer) {
        return {ReloadRequest::Outcome::reloaded, {}};
    }
    const std::unique_ptr<GError, ErrorFree> error(rawError);
    if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return {ReloadRequest::Outcome::noHost, {}};
    }
    return {ReloadRequest::Outcome::failed, error->message};
}

} // namespace widgetkit
