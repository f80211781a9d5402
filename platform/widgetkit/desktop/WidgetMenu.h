#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/desktop/ToolkitTheme.h"

#include <cstdint>
#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <vector>

namespace widgetkit::desktop {

// A placed widget's right-click menu: the sizes it supports with the current one ticked, "Remove widget",
// "Add widgets…" and "Quit". Each item runs the application's action of that name, the same one the bus
// offers, through an action group of the menu's own: the items work whatever window the widget is in.
// One menu is open at a time. It closes on Escape, on a click outside it, when another window takes the
// keyboard (a window manager may hand the keyboard to a window whose clicks the menu's grab never sees,
// as GNOME does for Wayland windows while the host runs through XWayland), and when its widget's window goes.
class WidgetMenu {
public:
    struct Subject {
        GtkWidget* window = nullptr; // the widget's window: the menu opens on it and goes with it
        // Where the widget is among the placed ones when an item is chosen (the list may change while the
        // menu is open); nothing when it is no longer placed.
        std::function<std::optional<std::uint32_t>()> index;
        std::vector<WidgetFamily> families;
        WidgetFamily current = WidgetFamily::systemSmall;
    };

    WidgetMenu(GtkApplication* application, ToolkitTheme& theme);
    ~WidgetMenu();
    WidgetMenu(const WidgetMenu&) = delete;
    WidgetMenu& operator=(const WidgetMenu&) = delete;

    // Opens the menu at the pointer of `event` (the press that asked for it), closing one open already.
    void popup(Subject subject, const GdkEvent* event);
    void close();

private:
    void build();
    // Runs the application's action once the menu has finished with the event that chose it.
    void activateLater(const char* action, GVariant* target);
    void watchFocus();
    void takeKeyboard(bool take, guint32 time);
    void shield(GdkDisplay* display);

    static void onDeactivate(GtkMenuShell*, gpointer self);
    static gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer self);
    static void onWindowGone(GtkWidget*, gpointer self);
    static GdkFilterReturn onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self);

    GtkApplication* application_;
    ToolkitTheme& theme_; // held while the menu exists
    Subject subject_;
    GtkWidget* menu_ = nullptr;
    GSimpleActionGroup* actions_ = nullptr;
    GdkWindow* root_ = nullptr;      // X11: the root whose active-window property is watched while open
    unsigned long activeAtOpen_ = 0; // X11: the window that had the keyboard when the menu opened
    GtkWidget* shield_ = nullptr;    // XWayland: the clear window that catches clicks outside the menu
    guint closing_ = 0;              // the idle that destroys a menu once it is hidden
};

} // namespace widgetkit::desktop
