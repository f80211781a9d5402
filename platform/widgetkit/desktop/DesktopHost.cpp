#include "platform/widgetkit/desktop/DesktopHost.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/GroupContainer.h"
#include "platform/render/TextSetup.h"
#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/desktop/DesktopFileId.h"
#include "platform/widgetkit/desktop/FamilyLabel.h"
#include "platform/widgetkit/desktop/FreeSpot.h"
#include "platform/widgetkit/desktop/GalleryWindow.h"
#include "platform/widgetkit/desktop/KeepInside.h"
#include "platform/widgetkit/desktop/MonitorName.h"
#include "platform/widgetkit/desktop/PlacementsFile.h"
#include "platform/widgetkit/host/WatchSchedule.h"

#include <algorithm>
#include <cmath>
#include <gio/gdesktopappinfo.h>
#include <iostream>
#include <malloc.h>

namespace widgetkit::desktop {

namespace {

using foundation::Date;

// A replaced file arrives as a burst of events (the temporary written, renamed over the old one); the
// widgets reload once it has been quiet this long.
constexpr guint kSettleMilliseconds = 150;

const WidgetConfiguration* widgetOf(const TupleWidget& widgets, const std::string& kind) {
    for (const WidgetConfiguration& widget : widgets) {
        if (widget.kind() == kind) {
            return &widget;
        }
    }
    return nullptr;
}

} // namespace

DesktopHost::DesktopHost(const DesktopProgram& program, DesktopBackend backend, GtkApplication* application,
                         bool clockFixed)
    : program_(program), backend_(backend), application_(application), clock_(clockFixed),
      placementsPath_(placementsPath(program.configFolder)), menu_(application, theme_) {}

DesktopHost::~DesktopHost() {
    if (timer_ != 0) {
        g_source_remove(timer_);
    }
    if (settle_ != 0) {
        g_source_remove(settle_);
    }
    for (GFileMonitor* monitor : monitors_) {
        g_signal_handlers_disconnect_by_data(monitor, this);
        g_object_unref(monitor);
    }
    if (GdkDisplay* display = gdk_display_get_default()) {
        g_signal_handlers_disconnect_by_data(display, this);
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
            g_signal_handlers_disconnect_by_data(gdk_display_get_monitor(display, i), this);
        }
    }
}

void DesktopHost::start(bool openGalleryWhenEmpty, StartupTrace& trace) {
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        watchMonitor(gdk_display_get_monitor(display, i));
    }
    measureWorkAreas();
    if (!placementsPath_) {
        std::cerr << program_.name << ": no HOME or XDG_CONFIG_HOME: placements will not be kept"
                  << std::endl;
    } else {
        LoadedPlacements loaded = loadPlacements(*placementsPath_);
        for (const std::string& problem : loaded.problems) {
            std::cerr << program_.name << ": " << problem << std::endl;
        }
        mayWrite_ = loaded.mayWrite;
        std::size_t beyond = 0;
        for (DesktopPlacement& placement : loaded.placements) {
            if (windows_.size() < kMostShownPlacements) {
                addWindow(std::move(placement));
            } else {
                unshown_.push_back(std::move(placement));
                ++beyond;
            }
        }
        if (beyond > 0) {
            std::cerr << program_.name << ": " << beyond << " placements beyond the first "
                      << kMostShownPlacements << " widgets are kept in " << placementsPath_->string()
                      << " but not shown" << std::endl;
        }
    }
    trace.step("placements and windows");
    g_signal_connect(display, "monitor-added", G_CALLBACK(&DesktopHost::onMonitorAdded), this);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(&DesktopHost::onMonitorsChanged), this);
    watchContainers();
    reloadDue(clock_.now());
    trace.step("timelines");
    update();
    trace.step("layout");
    if (trace.on()) {
        std::vector<GtkWidget*> shown;
        for (const auto& window : windows_) {
            shown.push_back(GTK_WIDGET(window->window()));
        }
        trace.watchFirstFrame(shown);
    }
    if (windows_.empty() && openGalleryWhenEmpty) {
        openGallery();
    }
}

void DesktopHost::addWindow(DesktopPlacement placement) {
    const WidgetConfiguration* widget = widgetOf(program_.widgets, placement.kind);
    if (widget == nullptr || !widget->supports(placement.family)) {
        unshown_.push_back(std::move(placement));
        return;
    }
    timelines_.try_emplace(placement.kind, *widget);
    auto window = std::make_unique<WidgetWindow>(std::move(placement), backend_, windowEvents());
    gtk_window_set_title(window->window(), widget->configurationDisplayName().resolved().c_str());
    bool own = false;
    GdkMonitor* monitor = monitorFor(window->placement(), &own);
    window->showOn(monitor, workArea(monitor), own);
    windows_.push_back(std::move(window));
}

WidgetWindow::Events DesktopHost::windowEvents() {
    WidgetWindow::Events events;
    events.moved = [this](WidgetWindow&) { save(); };
    events.clicked = [this](WidgetWindow&) { openCompanion(); };
    events.menu = [this](WidgetWindow& window, const GdkEvent* event) {
        const WidgetWindow* shown = &window;
        menu_.popup({GTK_WIDGET(window.window()),
                     [this, shown]() -> std::optional<std::uint32_t> {
                         const std::size_t index = indexOf(*shown);
                         return index < windows_.size() ? std::optional(std::uint32_t(index)) : std::nullopt;
                     },
                     timelines_.at(window.placement().kind).widget().supportedFamilies(),
                     window.placement().family},
                    event);
    };
    events.closed = [this](WidgetWindow& window) {
        // The compositor took the output away (sway keeps a disabled output's wl_output): widgets go
        // elsewhere until the monitor changes again.
        closedMonitors_.insert(window.monitor());
        placeAll();
    };
    return events;
}

bool DesktopHost::add(const std::string& kind, const std::string& familyText, std::string& problem) {
    const WidgetConfiguration* widget = widgetOf(program_.widgets, kind);
    if (widget == nullptr) {
        problem = "unknown kind '" + kind + "'; valid kinds:";
        for (const WidgetConfiguration& each : program_.widgets) {
            problem += ' ';
            problem += each.kind();
        }
        return false;
    }
    const std::optional<WidgetFamily> family = familyNamed(familyText);
    if (!family || !widget->supports(*family)) {
        problem = kind + " supports:";
        for (const WidgetFamily each : widget->supportedFamilies()) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely about "literal" + a temporary string.
            problem += ' ';
            problem += name(each);
        }
        return false;
    }
    if (windows_.size() >= kMostShownPlacements) {
        problem = std::to_string(kMostShownPlacements) + " widgets are shown already; remove one first";
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    const ScreenBox area = monitor != nullptr ? workArea(monitor) : ScreenBox{0, 0, 1024, 768};
    const MonitorIdentity identity = monitorIdentity(monitor);
    const swiftui::Point spot =
        freeSpot(WidgetMetrics::size(*family), {double(area.width), double(area.height)},
                 takenOn(monitor, area, nullptr));
    addWindow({.kind = kind,
               .family = *family,
               .monitor = identity.connector,
               .x = area.x + int(spot.x),
               .y = area.y + int(spot.y),
               .monitorMake = identity.make,
               .monitorModel = identity.model});
    save();
    update();
    return true;
}

void DesktopHost::resize(std::size_t index, WidgetFamily family) {
    if (index >= windows_.size() ||
        !timelines_.at(windows_[index]->placement().kind).widget().supports(family)) {
        return;
    }
    WidgetWindow& window = *windows_[index];
    const swiftui::Size before = WidgetMetrics::size(window.placement().family);
    window.setFamily(family);
    save();
    // Grown over a neighbour, it takes the spot a new widget of its size would get; that place is saved
    // once the window is there.
    bool own = false;
    GdkMonitor* monitor = monitorFor(window.placement(), &own);
    if (monitor != nullptr && own) {
        const ScreenBox area = workArea(monitor);
        const DesktopPlacement& placement = window.placement();
        const swiftui::Size after = WidgetMetrics::size(family);
        const ScreenBox kept = keepInside(
            {placement.x, placement.y, int(std::ceil(after.width)), int(std::ceil(after.height))}, area);
        const std::optional<swiftui::Point> spot = spotAfterResize(
            {double(placement.x - area.x), double(placement.y - area.y), before.width, before.height},
            {double(kept.x - area.x), double(kept.y - area.y), after.width, after.height},
            {double(area.width), double(area.height)}, takenOn(monitor, area, &window));
        if (spot) {
            window.moveTo(area.x + int(spot->x), area.y + int(spot->y));
        }
    }
    update();
}

std::vector<swiftui::Rect> DesktopHost::takenOn(GdkMonitor* monitor, ScreenBox area,
                                                const WidgetWindow* except) const {
    std::vector<swiftui::Rect> taken;
    for (const auto& window : windows_) {
        const DesktopPlacement& other = window->placement();
        if (window.get() != except && monitorFor(other) == monitor) {
            const swiftui::Size size = WidgetMetrics::size(other.family);
            taken.push_back({double(other.x - area.x), double(other.y - area.y), size.width, size.height});
        }
    }
    return taken;
}

void DesktopHost::remove(std::size_t index) {
    if (index >= windows_.size()) {
        return;
    }
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
    save();
    update();
}

std::vector<std::pair<std::string, std::string>> DesktopHost::configurations() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& window : windows_) {
        result.emplace_back(window->placement().kind, std::string(name(window->placement().family)));
    }
    return result;
}

bool DesktopHost::save() {
    if (!placementsPath_ || !mayWrite_) {
        return false;
    }
    DesktopPlacements placements;
    for (const auto& window : windows_) {
        placements.push_back(window->placement());
    }
    placements.insert(placements.end(), unshown_.begin(), unshown_.end());
    const render::WriteResult written = savePlacements(*placementsPath_, placements);
    if (const std::optional<std::string> line = saveReport_.record(written)) {
        std::cerr << program_.name << ": " << *line << std::endl;
    }
    return written.ok();
}

bool DesktopHost::quit() {
    const bool saved = save();
    g_application_quit(G_APPLICATION(application_));
    return saved;
}

void DesktopHost::openGallery() {
    if (!gallery_) {
        gallery_ = std::make_unique<GalleryWindow>(program_.widgets, application_, theme_,
                                                   [this](const std::string& kind, WidgetFamily family) {
                                                       std::string problem;
                                                       add(kind, std::string(name(family)), problem);
                                                   });
    }
    gallery_->present();
}

void DesktopHost::reloadAll() {
    for (auto& [kind, timeline] : timelines_) {
        timeline.requestReload();
    }
    update();
}

void DesktopHost::reload(const std::string& kind) {
    const auto found = timelines_.find(kind);
    if (found != timelines_.end()) {
        found->second.requestReload();
        update();
    }
}

std::size_t DesktopHost::indexOf(const WidgetWindow& window) const {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i].get() == &window) {
            return i;
        }
    }
    return windows_.size();
}

void DesktopHost::openCompanion() {
    if (program_.companionKey.empty()) {
        return;
    }
    const std::optional<foundation::Bundle> bundle = foundation::Bundle::main();
    if (!bundle) {
        return;
    }
    const auto value = bundle->objectForInfoDictionaryKey(program_.companionKey);
    const auto* id = value ? std::get_if<std::string>(&*value) : nullptr;
    if (id == nullptr || !isDesktopFileId(*id)) {
        return;
    }
    GDesktopAppInfo* info = g_desktop_app_info_new(id->c_str());
    if (info == nullptr) {
        return; // not installed: a click does nothing
    }
    GError* error = nullptr;
    if (!g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error)) {
        std::cerr << program_.name << ": cannot open " << *id << ": " << error->message << std::endl;
        g_error_free(error);
    }
    g_object_unref(info);
}

GdkMonitor* DesktopHost::monitorFor(const DesktopPlacement& placement, bool* own) const {
    GdkDisplay* display = gdk_display_get_default();
    const int count = gdk_display_get_n_monitors(display);
    std::vector<MonitorIdentity> present;
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        // A closed monitor names no screen: its placements go to the primary one, as for a missing one.
        present.push_back(closedMonitors_.contains(monitor) ? MonitorIdentity{} : monitorIdentity(monitor));
    }
    const std::optional<std::size_t> found =
        findMonitor({placement.monitor, placement.monitorMake, placement.monitorModel}, present);
    if (own != nullptr) {
        *own = found.has_value();
    }
    if (found) {
        return gdk_display_get_monitor(display, int(*found));
    }
    // A missing monitor: shown on the primary one (or the first still open), and the placement still
    // names the saved one.
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (primary != nullptr && !closedMonitors_.contains(primary)) {
        return primary;
    }
    for (int i = 0; i < count; ++i) {
        if (!closedMonitors_.contains(gdk_display_get_monitor(display, i))) {
            return gdk_display_get_monitor(display, i);
        }
    }
    return primary != nullptr ? primary : (count > 0 ? gdk_display_get_monitor(display, 0) : nullptr);
}

ScreenBox DesktopHost::workArea(GdkMonitor* monitor) const {
    if (monitor == nullptr) {
        return {};
    }
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    if (backend_ == DesktopBackend::layerShell) {
        // Layer surfaces are placed within the area the bars leave, from its corner; GDK does not know
        // it, the compositor's answer to a probe does.
        const auto measured = freeAreas_.find(monitor);
        return measured != freeAreas_.end() ? measured->second
                                            : ScreenBox{0, 0, geometry.width, geometry.height};
    }
    GdkRectangle work;
    gdk_monitor_get_workarea(monitor, &work);
    return {work.x - geometry.x, work.y - geometry.y, work.width, work.height};
}

void DesktopHost::placeAll() {
    for (const auto& window : windows_) {
        bool own = false;
        GdkMonitor* monitor = monitorFor(window->placement(), &own);
        window->showOn(monitor, workArea(monitor), own);
    }
}

// Asks a layer-shell compositor for each monitor's free area; the windows are placed again as the
// answers come.
void DesktopHost::measureWorkAreas() {
    if (backend_ != DesktopBackend::layerShell) {
        return;
    }
    probes_.clear();
    GdkDisplay* display = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        probes_.push_back(std::make_unique<WorkAreaProbe>(
            gdk_display_get_monitor(display, i), [this](GdkMonitor* monitor, int width, int height) {
                freeAreas_[monitor] = {0, 0, width, height};
                std::erase_if(probes_, [&](const auto& probe) { return probe->monitor() == monitor; });
                placeAll();
            }));
    }
}

void DesktopHost::watchMonitor(GdkMonitor* monitor) {
    for (const char* property : {"notify::geometry", "notify::workarea", "notify::scale-factor"}) {
        g_signal_connect(monitor, property, G_CALLBACK(&DesktopHost::onMonitorChanged), this);
    }
}

void DesktopHost::onMonitorsChanged(GdkDisplay*, GdkMonitor* monitor, gpointer self) {
    auto* host = static_cast<DesktopHost*>(self);
    g_signal_handlers_disconnect_by_data(monitor, host);
    host->freeAreas_.erase(monitor);
    host->closedMonitors_.erase(monitor);
    host->measureWorkAreas();
    host->placeAll();
}

void DesktopHost::onMonitorAdded(GdkDisplay*, GdkMonitor* monitor, gpointer self) {
    auto* host = static_cast<DesktopHost*>(self);
    host->watchMonitor(monitor);
    host->measureWorkAreas();
    host->placeAll();
}

void DesktopHost::onMonitorChanged(GObject* monitor, GParamSpec*, gpointer self) {
    auto* host = static_cast<DesktopHost*>(self);
    host->freeAreas_.erase(GDK_MONITOR(monitor));
    host->closedMonitors_.erase(GDK_MONITOR(monitor));
    host->measureWorkAreas();
    host->placeAll();
}

// The platform's host learns of new data when the companion asks it to reload; here the companion
// replacing its file in the shared container is that request.
void DesktopHost::watchContainers() {
    const std::optional<foundation::Bundle> bundle = foundation::Bundle::main();
    if (!bundle) {
        return;
    }
    for (const std::string& group : bundle->applicationGroups()) {
        const auto folder = foundation::containerURLForSecurityApplicationGroupIdentifier(*bundle, group);
        if (!folder) {
            continue;
        }
        // A container that does not exist yet is made, as the platform makes it: a folder that is
        // missing could only be watched by polling for it.
        std::error_code ignored;
        std::filesystem::create_directories(*folder, ignored);
        GFile* file = g_file_new_for_path(folder->c_str());
        GError* error = nullptr;
        GFileMonitor* monitor = g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, &error);
        g_object_unref(file);
        if (monitor == nullptr) {
            std::cerr << program_.name << ": cannot watch " << folder->string() << ": " << error->message
                      << std::endl;
            g_error_free(error);
            continue;
        }
        g_signal_connect(monitor, "changed", G_CALLBACK(&DesktopHost::onContainerChanged), this);
        monitors_.push_back(monitor);
    }
}

void DesktopHost::onContainerChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer self) {
    auto* host = static_cast<DesktopHost*>(self);
    if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED) {
        return;
    }
    if (host->settle_ != 0) {
        g_source_remove(host->settle_);
    }
    host->settle_ = g_timeout_add(
        kSettleMilliseconds,
        [](gpointer data) -> gboolean {
            auto* settled = static_cast<DesktopHost*>(data);
            settled->settle_ = 0;
            settled->reloadAll();
            return G_SOURCE_REMOVE;
        },
        host);
}

bool DesktopHost::placed(const std::string& kind) const {
    return std::ranges::any_of(windows_,
                               [&](const auto& window) { return window->placement().kind == kind; });
}

bool DesktopHost::reloadDue(Date now) {
    bool reloaded = false;
    for (auto& [kind, timeline] : timelines_) {
        // A kind no longer placed is asked for again when a widget of its kind is placed.
        if (placed(kind) && timeline.reloadDue(now)) {
            reloaded = true;
            if (const std::optional<std::string> failure = timeline.reload(now)) {
                std::cerr << program_.name << ": " << kind << ": " << *failure << std::endl;
            }
        }
    }
    return reloaded;
}

void DesktopHost::update() {
    const Date now = clock_.now();
    const bool reloaded = reloadDue(now);
    std::optional<Date> next;
    for (auto& [kind, timeline] : timelines_) {
        if (!placed(kind)) {
            continue;
        }
        const host::TimelineState::Shown shown = timeline.advance(now);
        for (const auto& window : windows_) {
            if (window->placement().kind != kind) {
                continue;
            }
            const bool due = window->needsLayout || shown.changed ||
                             (window->elapsedChange && now >= *window->elapsedChange);
            if (shown.entry != nullptr && due) {
                // A new entry or size is laid out whole; a tick of the clock only moves the texts that
                // count time in the kept layout.
                bool changed = true;
                if (window->needsLayout || shown.changed || !window->layout) {
                    window->layout.emplace(shown.entry->content, window->placement().family, now, measurer_,
                                           swiftui::RetainedLayout::Tree::dropped);
                } else {
                    changed = window->layout->retime(now);
                }
                const swiftui::DisplayList& list = window->layout->displayList();
                window->elapsedChange = host::nextElapsedChange(list, now);
                window->describe(timeline.widget().configurationDisplayName().resolved(), list, now);
                if (changed) {
                    window->show(list);
                }
            }
            next = host::earliest(next, window->elapsedChange);
        }
        next = host::earliest(next, timeline.nextEvent(now));
    }
    if (reloaded) {
        // New data: amounts that shrink to fit asked for font sizes that may never come again, and the
        // old entries were freed among what lives on. The fonts are dropped and the heap's free pages
        // go back to the system, or a companion writing every minute leaves the host larger each hour.
        render::forgetThreadFonts();
        malloc_trim(0);
    }
    schedule(next, clock_.now());
}

void DesktopHost::schedule(std::optional<Date> next, Date now) {
    if (timer_ != 0) {
        g_source_remove(timer_);
        timer_ = 0;
    }
    const auto wait = host::sleepUntil(next, now);
    timer_ = g_timeout_add(
        static_cast<guint>(wait.count()),
        [](gpointer data) -> gboolean {
            auto* host = static_cast<DesktopHost*>(data);
            host->timer_ = 0;
            host->update();
            return G_SOURCE_REMOVE;
        },
        this);
}

} // namespace widgetkit::desktop
