#pragma once

#include "platform/render/PangoTextMeasurer.h"
#include "platform/swiftui/Geometry.h"
#include "platform/widgetkit/desktop/DesktopBackend.h"
#include "platform/widgetkit/desktop/DesktopProgram.h"
#include "platform/widgetkit/desktop/SaveReport.h"
#include "platform/widgetkit/desktop/StartupTrace.h"
#include "platform/widgetkit/desktop/ToolkitTheme.h"
#include "platform/widgetkit/desktop/WidgetMenu.h"
#include "platform/widgetkit/desktop/WidgetWindow.h"
#include "platform/widgetkit/desktop/WorkAreaProbe.h"
#include "platform/widgetkit/host/LiveClock.h"
#include "platform/widgetkit/host/TimelineState.h"

#include <filesystem>
#include <gtk/gtk.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace widgetkit::desktop {

class GalleryWindow;

// The running host: the placed widgets' windows, one timeline a widget kind shared by its windows, the
// placements file, and the one timer for the next thing that changes.
class DesktopHost {
public:
    DesktopHost(const DesktopProgram& program, DesktopBackend backend, GtkApplication* application,
                bool clockFixed);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Reads the placements and shows them; opens the gallery when there are none and `quietStart`
    // is false. Its steps and the first frame are told to `trace`.
    void start(bool openGalleryWhenEmpty, StartupTrace& trace);

    // Places the widget of `kind` in `family` at a free spot on the primary monitor's work area; false
    // with why when the bundle has no such widget, it has no such size, or the most widgets are shown.
    bool add(const std::string& kind, const std::string& family, std::string& problem);
    void openGallery();
    void reloadAll();
    void reload(const std::string& kind);
    // (kind, family) of every placed widget, in placement order.
    std::vector<std::pair<std::string, std::string>> configurations() const;
    // Saves the placements (when they may be written); false when that failed or could not be tried.
    // A failure is logged once for each cause; the next change tries again.
    bool save();
    // Saves and ends the application; false when that last save failed.
    bool quit();

    const DesktopProgram& program() const { return program_; }

    // Menu actions on the widget at `index` (placement order), for its menu and over the bus.
    void resize(std::size_t index, WidgetFamily family);
    void remove(std::size_t index);

private:
    void addWindow(DesktopPlacement placement);
    WidgetWindow::Events windowEvents();
    void openCompanion();
    std::size_t indexOf(const WidgetWindow& window) const;
    // The monitor the placement names, else the primary one (`own` says which).
    GdkMonitor* monitorFor(const DesktopPlacement& placement, bool* own = nullptr) const;
    // A monitor's work area from its top-left corner: panels and bars left out.
    ScreenBox workArea(GdkMonitor* monitor) const;
    // The widgets shown on `monitor` but `except`, in the coordinates of its work area `area`.
    std::vector<swiftui::Rect> takenOn(GdkMonitor* monitor, ScreenBox area, const WidgetWindow* except) const;
    void placeAll();
    void watchMonitor(GdkMonitor* monitor);
    void measureWorkAreas();
    void watchContainers();
    void containersChanged();
    bool placed(const std::string& kind) const;
    // Asks again for each placed widget's timeline whose time has come or whose reload was requested;
    // whether any was.
    bool reloadDue(foundation::Date now);
    // Brings every window up to date and sets the timer for the next change.
    void update();
    void schedule(std::optional<foundation::Date> next, foundation::Date now);

    static void onMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer self);
    static void onMonitorAdded(GdkDisplay*, GdkMonitor* monitor, gpointer self);
    static void onMonitorChanged(GObject*, GParamSpec*, gpointer self);
    static void onContainerChanged(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self);

    const DesktopProgram& program_;
    DesktopBackend backend_;
    GtkApplication* application_;
    ToolkitTheme theme_; // before the menu and the gallery, which hold it
    host::LiveClock clock_;
    std::optional<std::filesystem::path> placementsPath_;
    bool mayWrite_ = true;
    SaveReport saveReport_;
    // Layer shell: each monitor's free area as the compositor measured it, and the probes under way.
    std::map<GdkMonitor*, ScreenBox> freeAreas_;
    std::vector<std::unique_ptr<WorkAreaProbe>> probes_;
    // Monitors whose layer surfaces the compositor closed (an output switched off but still listed).
    std::set<GdkMonitor*> closedMonitors_;
    std::vector<std::unique_ptr<WidgetWindow>> windows_;
    // Placements of widgets this bundle does not have (any more): kept and saved back, not shown.
    DesktopPlacements unshown_;
    std::map<std::string, host::TimelineState> timelines_;
    std::unique_ptr<GalleryWindow> gallery_;
    std::vector<GFileMonitor*> monitors_;
    guint timer_ = 0;
    guint settle_ = 0; // the pause that lets a burst of file changes end before reloading
    WidgetMenu menu_;
    // No cache of answers in front of it: each window's kept layout remembers its texts' sizes, and a
    // tick's new footer text, asked once or twice, would only churn one.
    render::PangoTextMeasurer measurer_;
};

} // namespace widgetkit::desktop
