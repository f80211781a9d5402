#include "platform/widgetkit/desktop/WorkAreaProbe.h"

#include <gtk-layer-shell.h>

namespace widgetkit::desktop {

namespace {

// The size the window has before the compositor's configure: never a real free area.
constexpr int kUnconfigured = 1;

} // namespace

WorkAreaProbe::WorkAreaProbe(GdkMonitor* monitor, std::function<void(GdkMonitor*, int, int)> measured)
    : monitor_(monitor), measured_(std::move(measured)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_default_size(window, kUnconfigured, kUnconfigured);
    gtk_widget_set_app_paintable(window_, TRUE);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
        gtk_widget_set_visual(window_, visual);
    }
    gtk_layer_init_for_window(window);
    gtk_layer_set_namespace(window, "widgets-area");
    gtk_layer_set_layer(window, GTK_LAYER_SHELL_LAYER_BACKGROUND);
    gtk_layer_set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
    for (const GtkLayerShellEdge edge : {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT,
                                         GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM}) {
        gtk_layer_set_anchor(window, edge, TRUE);
    }
    gtk_layer_set_monitor(window, monitor);
    g_signal_connect(window_, "size-allocate", G_CALLBACK(&WorkAreaProbe::onAllocate), this);
    g_signal_connect(window_, "draw", G_CALLBACK(&WorkAreaProbe::onDraw), this);
    gtk_widget_realize(window_);
    // Clicks go through it to whatever is below, for the moment it is there.
    cairo_region_t* nothing = cairo_region_create();
    gdk_window_input_shape_combine_region(gtk_widget_get_window(window_), nothing, 0, 0);
    cairo_region_destroy(nothing);
    gtk_widget_show(window_);
}

WorkAreaProbe::~WorkAreaProbe() {
    if (done_ != 0) {
        g_source_remove(done_);
    }
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
}

void WorkAreaProbe::onAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer self) {
    auto* probe = static_cast<WorkAreaProbe*>(self);
    if (!gtk_widget_get_mapped(widget) || probe->done_ != 0 ||
        (allocation->width <= kUnconfigured && allocation->height <= kUnconfigured)) {
        return;
    }
    // Unmapped before its first frame is painted: a buffer the size of the screen is never made.
    gtk_widget_hide(widget);
    const int width = allocation->width;
    const int height = allocation->height;
    // Told from the main loop: the callback may end this probe.
    struct Result {
        WorkAreaProbe* probe;
        int width;
        int height;
    };
    probe->done_ = g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            const auto* result = static_cast<Result*>(data);
            result->probe->done_ = 0;
            // A copy: the callback may end the probe, and with it the probe's own copy.
            const auto measured = result->probe->measured_;
            measured(result->probe->monitor_, result->width, result->height);
            return G_SOURCE_REMOVE;
        },
        new Result{probe, width, height}, [](gpointer data) { delete static_cast<Result*>(data); });
}

gboolean WorkAreaProbe::onDraw(GtkWidget*, cairo_t* cr, gpointer) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    return TRUE;
}

} // namespace widgetkit::desktop
