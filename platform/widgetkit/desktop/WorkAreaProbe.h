#pragma once

#include <functional>
#include <gtk/gtk.h>

namespace widgetkit::desktop {

// The free area of a monitor on a layer-shell compositor, where GDK reports the whole monitor as its work
// area. A layer surface anchored to all four edges, with no exclusive zone of its own, is given by the
// compositor the size its bars (exclusive zones) leave free, and the widgets' surfaces are placed
// within that same area. The probe maps such a surface, empty, transparent and taking no input, learns
// its size from the first configure, and unmaps it at once.
class WorkAreaProbe {
public:
    // `measured` gets the free area's width and height in points, once.
    WorkAreaProbe(GdkMonitor* monitor, std::function<void(GdkMonitor*, int, int)> measured);
    ~WorkAreaProbe();
    WorkAreaProbe(const WorkAreaProbe&) = delete;
    WorkAreaProbe& operator=(const WorkAreaProbe&) = delete;

    GdkMonitor* monitor() const { return monitor_; }

private:
    static void onAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static gboolean onDraw(GtkWidget*, cairo_t*, gpointer);

    GdkMonitor* monitor_;
    std::function<void(GdkMonitor*, int, int)> measured_;
    GtkWidget* window_ = nullptr;
    guint done_ = 0;
};

} // namespace widgetkit::desktop
