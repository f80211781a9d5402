#include "platform/widgetkit/desktop/DesktopHost.h"
#include "platform/widgetkit/desktop/DesktopOptions.h"
#include "platform/widgetkit/desktop/DesktopProgram.h"
#include "platform/widgetkit/desktop/StartupTrace.h"
#include "platform/widgetkit/desktop/ToolkitTheme.h"

#include <algorithm>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <glib-unix.h>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace widgetkit::desktop {

namespace {

// What the session bus offers under the host's name, as a companion application asks the platform's
// widget centre: reload every widget's timeline, or one kind's, and which widgets are placed.
const char* const kInterfaceXml = R"(<node>
  <interface name='%s'>
    <method name='ReloadAllTimelines'/>
    <method name='ReloadTimelines'><arg type='s' name='kind' direction='in'/></method>
    <method name='GetCurrentConfigurations'><arg type='a(ss)' name='configurations' direction='out'/></method>
  </interface>
</node>)";

struct Session {
    const DesktopProgram& program;
    DesktopBackend backend;
    std::string backendNote;
    bool clockFixed;
    bool restoreGl;                         // GDK_GL was set for the toolkit's start only
    bool restoreTheme;                      // GTK_THEME was set for the toolkit's start only
    std::optional<std::string> userBackend; // GDK_BACKEND as the user set it, put back after the start
    std::unique_ptr<DesktopHost> host;
    GDBusNodeInfo* bus = nullptr;
    guint registration = 0;
    GDBusConnection* connection = nullptr;
    bool lastSaveFailed = false; // the save on the way out failed: the exit status says so
    StartupTrace* trace = nullptr;
};

void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* session = static_cast<Session*>(data);
    DesktopHost& host = *session->host;
    const std::string name = method;
    if (name == "ReloadAllTimelines") {
        host.reloadAll();
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "ReloadTimelines") {
        const gchar* kind = nullptr;
        g_variant_get(parameters, "(&s)", &kind);
        const auto& widgets = session->program.widgets;
        if (std::ranges::none_of(widgets,
                                 [&](const WidgetConfiguration& each) { return each.kind() == kind; })) {
            std::string valid;
            for (const WidgetConfiguration& each : widgets) {
                valid += valid.empty() ? "" : ", ";
                valid += each.kind();
            }
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                  "unknown kind '%s'; valid kinds: %s", kind, valid.c_str());
            return;
        }
        host.reload(kind);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "GetCurrentConfigurations") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(ss)"));
        for (const auto& [kind, family] : host.configurations()) {
            g_variant_builder_add(&list, "(ss)", kind.c_str(), family.c_str());
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ss))", &list));
    } else {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "no method %s", method);
    }
}

const GDBusInterfaceVTable kVTable{&onMethod, nullptr, nullptr, {}};

struct HostOnBus {
    bool bus = false;      // a session bus answers
    bool hostRuns = false; // … and a host owns the application's name on it
    // The process's session bus connection, kept until the application has registered on it: it is the
    // one the application takes, so it is not closed and opened again.
    GDBusConnection* connection = nullptr;
    // Without a bus: a lock of the user's runtime folder held for the host's life, or none when another
    // start holds it.
    std::optional<int> lock;
};

// Asked before the toolkit starts: a start that only hands its command line to a running host needs
// no display, and without a bus GApplication would silently make every start a host of its own.
HostOnBus hostOnBus(const std::string& applicationId) {
    HostOnBus found;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus != nullptr) {
        found.bus = true;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", applicationId.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, nullptr);
        if (reply != nullptr) {
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            found.hostRuns = owned != FALSE;
            g_variant_unref(reply);
        }
        found.connection = bus;
        return found;
    }
    const std::string path = std::string(g_get_user_runtime_dir()) + "/" + applicationId + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        found.lock = fd;
    } else if (fd >= 0) {
        ::close(fd);
    } else {
        found.lock = -1; // no lock can be had: one start is let run
    }
    return found;
}

gboolean onStopSignal(gpointer data) {
    auto* session = static_cast<Session*>(data);
    session->lastSaveFailed = !session->host->quit();
    return G_SOURCE_REMOVE;
}

// The menu's actions, also offered on the bus (org.gtk.Actions) so scripts can do what a person does.
void addActions(GtkApplication* application, Session& session) {
    const auto add = [&](const char* name, const char* type, GCallback activated) {
        GSimpleAction* action = g_simple_action_new(name, type != nullptr ? G_VARIANT_TYPE(type) : nullptr);
        g_signal_connect(action, "activate", activated, &session);
        g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action));
        g_object_unref(action);
    };
    add("resize", "(us)", G_CALLBACK(+[](GSimpleAction*, GVariant* target, gpointer data) {
            guint32 index = 0;
            const gchar* family = nullptr;
            g_variant_get(target, "(u&s)", &index, &family);
            if (const std::optional<WidgetFamily> named = familyNamed(family)) {
                static_cast<Session*>(data)->host->resize(index, *named);
            }
        }));
    add("remove", "u", G_CALLBACK(+[](GSimpleAction*, GVariant* target, gpointer data) {
            static_cast<Session*>(data)->host->remove(g_variant_get_uint32(target));
        }));
    add("add-widgets", nullptr, G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            static_cast<Session*>(data)->host->openGallery();
        }));
    add("quit", nullptr, G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
            auto* session = static_cast<Session*>(data);
            session->lastSaveFailed = !session->host->quit();
        }));
}

void onStartup(GApplication* application, gpointer data) {
    auto* session = static_cast<Session*>(data);
    session->trace->step("toolkit");
    gdk_set_program_class(session->program.applicationId.c_str()); // GDK's start set its own
    if (session->restoreGl) {
        g_unsetenv("GDK_GL"); // read when the display opened, just now
    }
    if (session->restoreTheme) {
        g_unsetenv("GTK_THEME"); // the theme is loaded; ToolkitTheme switches it from now on
    }
    if (session->userBackend) {
        g_setenv("GDK_BACKEND", session->userBackend->c_str(), TRUE);
    } else {
        g_unsetenv("GDK_BACKEND");
    }
    if (!session->backendNote.empty()) {
        std::cerr << session->program.name << ": " << session->backendNote << std::endl;
    }
    session->host = std::make_unique<DesktopHost>(session->program, session->backend,
                                                  GTK_APPLICATION(application), session->clockFixed);
    addActions(GTK_APPLICATION(application), *session);
    g_unix_signal_add(SIGTERM, &onStopSignal, session);
    g_unix_signal_add(SIGINT, &onStopSignal, session);
    session->trace->step("host");

    session->connection = g_application_get_dbus_connection(application);
    if (session->connection != nullptr) {
        gchar* xml = g_strdup_printf(kInterfaceXml, session->program.applicationId.c_str());
        session->bus = g_dbus_node_info_new_for_xml(xml, nullptr);
        g_free(xml);
        GError* error = nullptr;
        session->registration = g_dbus_connection_register_object(
            session->connection, g_application_get_dbus_object_path(application), session->bus->interfaces[0],
            &kVTable, session, nullptr, &error);
        if (session->registration == 0) {
            std::cerr << session->program.name << ": cannot offer " << session->program.applicationId
                      << " on the session bus: " << error->message << std::endl;
            g_error_free(error);
        }
    }
    session->trace->step("bus export");
}

void onShutdown(GApplication*, gpointer data) {
    auto* session = static_cast<Session*>(data);
    if (session->registration != 0) {
        g_dbus_connection_unregister_object(session->connection, session->registration);
    }
    session->host.reset();
}

int onCommandLine(GApplication* application, GApplicationCommandLine* commandLine, gpointer data) {
    auto* session = static_cast<Session*>(data);
    gint argc = 0;
    gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    g_strfreev(argv);
    const ParsedDesktopOptions parsed = parseDesktopOptions(arguments);
    if (!parsed.options) {
        g_application_command_line_printerr(commandLine, "%s: %s\n", session->program.name.c_str(),
                                            parsed.error.c_str());
        return 2;
    }
    const DesktopOptions& options = *parsed.options;
    const bool remote = g_application_command_line_get_is_remote(commandLine);
    if (!remote) {
        session->host->start(!options.add, *session->trace);
        g_application_hold(application);
    }
    if (options.add) {
        std::string problem;
        if (!session->host->add(options.add->kind, options.add->family, problem)) {
            g_application_command_line_printerr(commandLine, "%s: %s\n", session->program.name.c_str(),
                                                problem.c_str());
            if (!remote) {
                g_application_release(application); // a first start asked for nothing it can do
            }
            return 2;
        }
    } else if (remote && !options.session) {
        session->host->openGallery();
    }
    return 0;
}

} // namespace

int runDesktopHost(const DesktopProgram& program, int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const char* traced =
        program.startupTraceVariable.empty() ? nullptr : g_getenv(program.startupTraceVariable.c_str());
    StartupTrace trace(program.name, traced != nullptr && *traced != '\0' && std::string_view(traced) != "0");
    const ParsedDesktopOptions parsed = parseDesktopOptions(arguments);
    if (!parsed.options) {
        std::cerr << program.name << ": " << parsed.error << "\n\n" << desktopUsage(program.name);
        return 2;
    }
    if (parsed.options->help) {
        std::cout << desktopUsage(program.name);
        return 0;
    }
    if (parsed.options->version) {
        std::cout << program.name << '\n';
        return 0;
    }
    if (parsed.options->now) {
        foundation::fixClock(*parsed.options->now);
    }
    // One malloc arena for every thread: the toolkit's helper threads (the bus, font matching) allocate
    // little, and each arena of its own keeps pages of its own resident.
    mallopt(M_ARENA_MAX, 1);
    // Messages follow the user's language; numbers keep the C conventions.
    gtk_disable_setlocale();
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");

    // Widgets are drawn with Cairo in software; without this, GDK sets up OpenGL at start, which on a
    // machine without a GPU driver maps Mesa's software rasterizer and LLVM: 45 MB resident for nothing.
    // Only for the toolkit's start: applications the host opens get the user's environment.
    const bool glSetByUser = g_getenv("GDK_GL") != nullptr;
    if (!glSetByUser) {
        g_setenv("GDK_GL", "disable", TRUE);
    }
    const bool bareTheme = ToolkitTheme::startBare();
    Session session{
        program, DesktopBackend::plain, {}, parsed.options->now.has_value(), !glSetByUser, bareTheme, {},
        nullptr};
    session.trace = &trace;
    if (const char* asked = g_getenv("GDK_BACKEND")) {
        session.userBackend = asked;
    }
    const HostOnBus running = hostOnBus(program.applicationId);
    trace.step("bus asked");
    if (!running.bus && (parsed.options->add || !running.lock.has_value())) {
        // Without a bus no start can reach another: --add cannot hand its widget to a running host, and a
        // second start would draw every widget again.
        std::cerr << program.name << ": "
                  << (parsed.options->add ? "cannot add a widget: there is no session bus to reach the "
                                            "running widgets through (DBUS_SESSION_BUS_ADDRESS)"
                                          : "the widgets already run, and without a session bus "
                                            "(DBUS_SESSION_BUS_ADDRESS) this start cannot reach them")
                  << std::endl;
        return 1;
    }
    const BackendChoice choice = chooseDesktopBackend();
    trace.step("display probed");
    if (!choice.backend && !running.hostRuns) {
        std::cerr << program.name << ": " << choice.note << std::endl;
        if (running.connection != nullptr) {
            g_object_unref(running.connection);
        }
        return 1;
    }
    session.backend = choice.backend.value_or(DesktopBackend::plain);
    session.backendNote = choice.note;
    if (!running.bus) {
        std::cerr << program.name << ": no session bus: other starts and companions cannot reach the widgets"
                  << std::endl;
    }

    // The application's id also names its windows (Wayland's app id, X11's WM_CLASS), so desktops match
    // them with the installed desktop file of that name and show its name and icon.
    g_set_prgname(program.applicationId.c_str());
    GtkApplication* application =
        gtk_application_new(program.applicationId.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
    g_signal_connect(application, "startup", G_CALLBACK(&onStartup), &session);
    g_signal_connect(application, "shutdown", G_CALLBACK(&onShutdown), &session);
    g_signal_connect(application, "command-line", G_CALLBACK(&onCommandLine), &session);
    if (trace.on()) {
        // Ownership of the name on the bus, then the display: the toolkit's start is the rest.
        g_signal_connect(application, "notify::is-registered",
                         G_CALLBACK(+[](GApplication* registered, GParamSpec*, StartupTrace* traced) {
                             if (g_application_get_is_registered(registered)) {
                                 traced->step("registered");
                             }
                         }),
                         &trace);
        g_signal_connect_swapped(gdk_display_manager_get(), "display-opened",
                                 G_CALLBACK(+[](StartupTrace* traced) { traced->step("display opened"); }),
                                 &trace);
    }
    const int status = g_application_run(G_APPLICATION(application), argc, argv);
    if (running.connection != nullptr) {
        g_object_unref(running.connection);
    }
    if (trace.on()) {
        g_signal_handlers_disconnect_by_data(gdk_display_manager_get(), &trace);
    }
    g_object_unref(application);
    if (session.bus != nullptr) {
        g_dbus_node_info_unref(session.bus);
    }
    if (running.lock && *running.lock >= 0) {
        ::close(*running.lock);
    }
    return status == 0 && session.lastSaveFailed ? 1 : status;
}

} // namespace widgetkit::desktop
