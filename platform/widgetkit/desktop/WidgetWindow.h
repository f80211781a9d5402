#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/canvas/WidgetLayout.h"
#include "platform/widgetkit/desktop/DesktopBackend.h"
#include "platform/widgetkit/desktop/DesktopPlacement.h"
#include "platform/widgetkit/desktop/KeepInside.h"
#include "platform/widgetkit/desktop/MonitorName.h"
#include "platform/widgetkit/desktop/WindowShape.h"

#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <utility>

namespace widgetkit::desktop {

// One placed widget's window: exactly the widget's size in points, transparent around its rounded
// shape, on the desktop below other windows. It shows the display list it was last given, played onto
// the window at the monitor's scale. Dragging moves it; a plain click and a right-click are handed on.
class WidgetWindow {
public:
    struct Events {
        std::function<void(WidgetWindow&)> moved;   // a drag ended: the placement has its new place
        std::function<void(WidgetWindow&)> clicked; // pressed and released without moving
        std::function<void(WidgetWindow&, const GdkEvent*)> menu;
        std::function<void(WidgetWindow&)> closed; // the compositor closed it, with its output
    };

    WidgetWindow(DesktopPlacement placement, DesktopBackend backend, Events events);
    ~WidgetWindow();
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    const DesktopPlacement& placement() const { return placement_; }
    GtkWindow* window() const { return GTK_WINDOW(window_); }
    GdkMonitor* monitor() const { return monitor_; }

    // Puts the window on `monitor` at the placement's position kept inside `area` (the monitor's work
    // area, from its top-left corner) and shows it. On its own monitor the placement takes the position
    // once the window is there; on one shown instead of a missing monitor it keeps naming the saved one
    // and its position there.
    void showOn(GdkMonitor* monitor, ScreenBox area, bool ownMonitor);
    // Another size: the window takes it at once; the content follows with the next list.
    void setFamily(WidgetFamily family);
    // Sends the window to (x, y) on its monitor (from the monitor's top-left corner, kept inside its work
    // area); the placement takes the place once the window is there, and `moved` tells the host.
    void moveTo(int x, int y);
    void show(swiftui::DisplayList list);
    // What screen readers are told: the widget's display name and the texts of `list` laid out at `now`.
    void describe(const std::string& name, const swiftui::DisplayList& list, foundation::Date now);

    // The layout it shows, kept by the host while the entry and family stay, so that a tick lays out
    // only the texts that count time; when a text it shows next reads differently.
    std::optional<WidgetLayout> layout;
    std::optional<foundation::Date> elapsedChange;
    bool needsLayout = true;

private:
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean onRelease(GtkWidget*, GdkEventButton* event, gpointer self);
    static void onScale(GObject*, GParamSpec*, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean onClosed(GtkWidget*, GdkEvent*, gpointer self);

    // Paints `area` of the window from the list now, when the backend allows; false when it was not.
    bool paintNow(const GdkRectangle& area);
    void paint(cairo_t* cr) const;
    void applySize();
    void applyPosition();
    void finishDrag();
    // Puts the window at the placement's position and waits for it to be there (then `moved`).
    void settle();
    // X11: whether the window has reached where it was sent; then the placement takes it.
    void checkArrival();
    void arrived(int x, int y);

    DesktopPlacement placement_;
    DesktopBackend backend_;
    Events events_;
    GtkWidget* window_ = nullptr;
    GdkMonitor* monitor_ = nullptr;
    ScreenBox area_;         // the monitor's work area, from its top-left corner
    bool ownMonitor_ = true; // shown on the monitor the placement names
    // Where the window was sent (from the monitor's corner) and not yet seen to be, and whether a
    // drop sent it there (then its arrival is saved).
    std::optional<std::pair<int, int>> sentTo_;
    bool dropped_ = false;
    guint arrivalWait_ = 0;
    bool placingWatched_ = false;
    swiftui::DisplayList list_;
    std::optional<WindowShape> shape_; // made once the window is

    struct Drag {
        double startRootX = 0, startRootY = 0; // the pointer on the screen when pressed (X11)
        double pressX = 0, pressY = 0;         // the pointer in the window when pressed
        int startX = 0, startY = 0;            // the placement's position when pressed
        bool moved = false;
    };
    std::optional<Drag> drag_;
};

} // namespace widgetkit::desktop
