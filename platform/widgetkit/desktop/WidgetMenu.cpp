#include "platform/widgetkit/desktop/WidgetMenu.h"

#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/widgetkit/desktop/FamilyLabel.h"
#include "platform/widgetkit/desktop/MonitorName.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk-layer-shell.h>
#include <string>

namespace widgetkit::desktop {

namespace {

// An application action to run once the main loop is idle again.
struct PendingAction {
    GtkApplication* application;
    std::string name;
    GVariant* target;
};

gboolean runPending(gpointer data) {
    const auto* pending = static_cast<const PendingAction*>(data);
    g_action_group_activate_action(G_ACTION_GROUP(pending->application), pending->name.c_str(),
                                   pending->target);
    return G_SOURCE_REMOVE;
}

void freePending(gpointer data) {
    auto* pending = static_cast<PendingAction*>(data);
    g_object_unref(pending->application);
    if (pending->target != nullptr) {
        g_variant_unref(pending->target);
    }
    delete pending;
}

// The window _NET_ACTIVE_WINDOW names on `root` (0 for none or when it cannot be read).
Window activeWindow(GdkWindow* root) {
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    Window active = 0;
    if (gdk_property_get(root, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"),
                         gdk_atom_intern_static_string("WINDOW"), 0, sizeof(long), FALSE, &type, &format,
                         &length, &data) &&
        data != nullptr) {
        if (format == 32 && length == sizeof(long)) {
            active = Window(*reinterpret_cast<const long*>(data));
        }
    }
    g_free(data);
    return active;
}

// An X display served by XWayland: its monitors are XWayland's outputs.
bool throughXWayland(GdkDisplay* display) {
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        if (monitorName(gdk_display_get_monitor(display, i)).starts_with("XWAYLAND")) {
            return true;
        }
    }
    return false;
}

} // namespace

WidgetMenu::WidgetMenu(GtkApplication* application, ToolkitTheme& theme)
    : application_(application), theme_(theme) {}

WidgetMenu::~WidgetMenu() {
    close();
}

void WidgetMenu::popup(Subject subject, const GdkEvent* event) {
    theme_.hold(); // before the open menu goes: one replacing another keeps the theme it is styled by
    close();
    subject_ = std::move(subject);
    build();
    gtk_menu_attach_to_widget(GTK_MENU(menu_), subject_.window, nullptr);
    g_signal_connect(menu_, "deactivate", G_CALLBACK(&WidgetMenu::onDeactivate), this);
    g_signal_connect(subject_.window, "destroy", G_CALLBACK(&WidgetMenu::onWindowGone), this);
    takeKeyboard(true, event != nullptr ? gdk_event_get_time(event) : GDK_CURRENT_TIME);
    gtk_menu_popup_at_pointer(GTK_MENU(menu_), event);
    watchFocus();
}

void WidgetMenu::build() {
    actions_ = g_simple_action_group_new();
    const auto add = [this](GSimpleAction* action, GCallback activated) {
        g_signal_connect(action, "activate", activated, this);
        g_action_map_add_action(G_ACTION_MAP(actions_), G_ACTION(action));
        g_object_unref(action);
    };
    // The sizes are one action whose state is the current size, so exactly that item shows ticked.
    add(g_simple_action_new_stateful("size", G_VARIANT_TYPE_STRING,
                                     g_variant_new_string(std::string(name(subject_.current)).c_str())),
        G_CALLBACK(+[](GSimpleAction*, GVariant* family, gpointer self) {
            auto* menu = static_cast<WidgetMenu*>(self);
            if (const std::optional<std::uint32_t> index = menu->subject_.index()) {
                menu->activateLater("resize",
                                    g_variant_new("(us)", *index, g_variant_get_string(family, nullptr)));
            }
        }));
    add(g_simple_action_new("remove", nullptr), G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer self) {
            auto* menu = static_cast<WidgetMenu*>(self);
            if (const std::optional<std::uint32_t> index = menu->subject_.index()) {
                menu->activateLater("remove", g_variant_new_uint32(*index));
            }
        }));
    add(g_simple_action_new("add-widgets", nullptr),
        G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer self) {
            static_cast<WidgetMenu*>(self)->activateLater("add-widgets", nullptr);
        }));
    add(g_simple_action_new("quit", nullptr), G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer self) {
            static_cast<WidgetMenu*>(self)->activateLater("quit", nullptr);
        }));

    menu_ = gtk_menu_new();
    gtk_widget_insert_action_group(menu_, "menu", G_ACTION_GROUP(actions_));
    for (const WidgetFamily family : subject_.families) {
        GtkWidget* entry = gtk_check_menu_item_new_with_label(familyLabel(family).c_str());
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(entry), TRUE);
        gtk_actionable_set_action_name(GTK_ACTIONABLE(entry), "menu.size");
        gtk_actionable_set_action_target_value(GTK_ACTIONABLE(entry),
                                               g_variant_new_string(std::string(name(family)).c_str()));
        gtk_menu_shell_append(GTK_MENU_SHELL(menu_), entry);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
    const auto append = [this](const swiftui::LocalizedStringKey& label, const char* action) {
        GtkWidget* entry = gtk_menu_item_new_with_label(label.resolved().c_str());
        gtk_actionable_set_action_name(GTK_ACTIONABLE(entry), action);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu_), entry);
    };
    // TRANSLATORS: in a widget's right-click menu.
    append(swiftui::LocalizedStringKey("Remove widget"), "menu.remove");
    // TRANSLATORS: in a widget's right-click menu; opens the gallery of widgets. Keep the "…".
    append(swiftui::LocalizedStringKey("Add widgets\u2026"), "menu.add-widgets");
    // TRANSLATORS: in a widget's right-click menu; ends the program that shows the widgets.
    append(swiftui::LocalizedStringKey("Quit"), "menu.quit");
    gtk_widget_show_all(menu_);
}

void WidgetMenu::activateLater(const char* action, GVariant* target) {
    auto* pending = new PendingAction{GTK_APPLICATION(g_object_ref(application_)), action,
                                      target != nullptr ? g_variant_ref_sink(target) : nullptr};
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &runPending, pending, &freePending);
}

void WidgetMenu::close() {
    if (closing_ != 0) {
        g_source_remove(closing_);
        closing_ = 0;
    }
    if (root_ != nullptr) {
        gdk_window_remove_filter(root_, &WidgetMenu::onRootEvent, this);
        root_ = nullptr;
    }
    if (shield_ != nullptr) {
        gtk_widget_destroy(shield_);
        shield_ = nullptr;
    }
    if (menu_ != nullptr) {
        takeKeyboard(false, GDK_CURRENT_TIME);
        if (subject_.window != nullptr) {
            g_signal_handlers_disconnect_by_data(subject_.window, this);
        }
        g_signal_handlers_disconnect_by_data(gtk_widget_get_toplevel(menu_), this);
        g_signal_handlers_disconnect_by_data(menu_, this);
        gtk_widget_destroy(menu_);
        menu_ = nullptr;
        theme_.release();
    }
    if (actions_ != nullptr) {
        g_object_unref(actions_);
        actions_ = nullptr;
    }
    subject_ = {};
}

// A hidden menu is destroyed once the event that hid it (and any item it chose) is handled.
void WidgetMenu::onDeactivate(GtkMenuShell*, gpointer self) {
    auto* menu = static_cast<WidgetMenu*>(self);
    if (menu->closing_ == 0) {
        menu->closing_ = g_idle_add(
            [](gpointer data) -> gboolean {
                auto* closing = static_cast<WidgetMenu*>(data);
                closing->closing_ = 0;
                closing->close();
                return G_SOURCE_REMOVE;
            },
            menu);
    }
}

gboolean WidgetMenu::onFocusOut(GtkWidget*, GdkEvent*, gpointer self) {
    gtk_menu_shell_cancel(GTK_MENU_SHELL(static_cast<WidgetMenu*>(self)->menu_));
    return FALSE;
}

void WidgetMenu::onWindowGone(GtkWidget*, gpointer self) {
    auto* menu = static_cast<WidgetMenu*>(self);
    menu->subject_.window = nullptr; // being destroyed: nothing more to ask of it
    menu->close();
}

// A menu needs the keyboard for its keys, and its widget's window never asks for it.
// Layer shell: a popup has the keyboard only when its parent surface has it, and a compositor gives it
// only to surfaces on the top layers: while its menu is open, the widget's surface moves there and asks
// for it, then goes back.
// XWayland: the X server has the keyboard only while one of its windows is focused, and the menu's X grab
// sees no click outside the X windows; the widget's window takes the focus while its menu is open, so the
// keys reach the menu, and a click on any other window moves the focus away, which ends the menu.
void WidgetMenu::takeKeyboard(bool take, guint32 time) {
    if (subject_.window == nullptr) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(subject_.window);
    GdkDisplay* display = gtk_widget_get_display(subject_.window);
    if (gtk_layer_is_layer_window(window)) {
        gtk_layer_set_layer(window, take ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM);
        gtk_layer_set_keyboard_mode(window, take ? GTK_LAYER_SHELL_KEYBOARD_MODE_EXCLUSIVE
                                                 : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
        if (take) {
            // The compositor must have given the surface the keyboard before the popup's grab starts.
            GdkWindow* surface = gtk_widget_get_window(subject_.window);
            wl_surface_commit(gdk_wayland_window_get_wl_surface(surface));
            wl_display_roundtrip(gdk_wayland_display_get_wl_display(display));
        }
    } else if (GDK_IS_X11_DISPLAY(display) && throughXWayland(display)) {
        gtk_window_set_accept_focus(window, take ? TRUE : FALSE);
        if (take) {
            gtk_window_present_with_time(window, time);
            shield(display);
        }
    }
}

// XWayland: a click on the desktop itself moves no focus, and the X grab does not see it. A clear window
// over the whole screen, below the menu, makes every click outside the menu a click on an X window of the
// host's, which the grab sees and which ends the menu, as on any X server.
void WidgetMenu::shield(GdkDisplay* display) {
    shield_ = gtk_window_new(GTK_WINDOW_POPUP);
    GdkScreen* screen = gdk_display_get_default_screen(display);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) {
        gtk_widget_set_visual(shield_, visual);
    }
    gtk_widget_set_app_paintable(shield_, TRUE);
    g_signal_connect(shield_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) -> gboolean {
                         cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                         cairo_set_source_rgba(cr, 0, 0, 0, 0);
                         cairo_paint(cr);
                         return TRUE;
                     }),
                     nullptr);
    GdkRectangle area{0, 0, 0, 0};
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkRectangle geometry;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
        gdk_rectangle_union(&area, &geometry, &area);
    }
    gtk_window_move(GTK_WINDOW(shield_), area.x, area.y);
    gtk_window_resize(GTK_WINDOW(shield_), area.width, area.height);
    gtk_widget_show(shield_);
}

// X11 only: on Wayland the compositor ends the menu's popup itself when the person goes elsewhere (and the
// popup never has the keyboard focus there, so its focus says nothing). On X11 the menu's grab sees clicks
// on X windows only; a window manager that also shows other kinds of window (GNOME, with the host through
// XWayland) hands the keyboard to them unseen by the grab. Then the menu's window loses the focus, or the
// window manager names another active window on the root: either ends the menu.
void WidgetMenu::watchFocus() {
    GdkDisplay* display = gtk_widget_get_display(menu_);
    if (!GDK_IS_X11_DISPLAY(display)) {
        return;
    }
    g_signal_connect(gtk_widget_get_toplevel(menu_), "focus-out-event", G_CALLBACK(&WidgetMenu::onFocusOut),
                     this);
    root_ = gdk_screen_get_root_window(gtk_widget_get_screen(menu_));
    gdk_window_set_events(root_, GdkEventMask(gdk_window_get_events(root_) | GDK_PROPERTY_CHANGE_MASK));
    activeAtOpen_ = activeWindow(root_);
    gdk_window_add_filter(root_, &WidgetMenu::onRootEvent, this);
}

GdkFilterReturn WidgetMenu::onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    auto* menu = static_cast<WidgetMenu*>(self);
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type != PropertyNotify || menu->menu_ == nullptr) {
        return GDK_FILTER_CONTINUE;
    }
    GdkDisplay* display = gdk_window_get_display(menu->root_);
    if (event->xproperty.atom != gdk_x11_get_xatom_by_name_for_display(display, "_NET_ACTIVE_WINDOW")) {
        return GDK_FILTER_CONTINUE;
    }
    const Window active = activeWindow(menu->root_);
    if (active != 0 && gdk_x11_window_lookup_for_display(display, active) != nullptr) {
        menu->activeAtOpen_ = active; // the host's own window (the widget taking the focus for its menu)
    } else if (active != menu->activeAtOpen_) {
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu->menu_));
    }
    return GDK_FILTER_CONTINUE;
}

} // namespace widgetkit::desktop
