#include "platform/widgetkit/desktop/WidgetWindow.h"

#include "platform/render/Painter.h"
#include "platform/swiftui/DisplayListChange.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/desktop/DesktopLayer.h"
#include "platform/widgetkit/desktop/ReadingText.h"
#include "platform/widgetkit/desktop/WidgetAccessible.h"

#include <cmath>
#include <gtk-layer-shell.h>

namespace widgetkit::desktop {

namespace {

// How far the pointer moves before a press is a drag rather than a click.
constexpr double kDragThreshold = 4;

int whole(double points) {
    return static_cast<int>(std::ceil(points));
}

} // namespace

WidgetWindow::WidgetWindow(DesktopPlacement placement, DesktopBackend backend, Events events)
    : placement_(std::move(placement)), backend_(backend), events_(std::move(events)) {
    window_ = readableWindowNew();
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    gtk_widget_set_app_paintable(window_, TRUE);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
        gtk_widget_set_visual(window_, visual);
    }
    gtk_widget_add_events(window_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);

    keepOnDesktop(window, backend_);
    applySize();
    shape_.emplace(window_, placement_.family, [this] { gtk_widget_queue_draw(window_); });

    g_signal_connect(window_, "draw", G_CALLBACK(&WidgetWindow::onDraw), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(&WidgetWindow::onPress), this);
    g_signal_connect(window_, "motion-notify-event", G_CALLBACK(&WidgetWindow::onMotion), this);
    g_signal_connect(window_, "button-release-event", G_CALLBACK(&WidgetWindow::onRelease), this);
    g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(&WidgetWindow::onScale), this);
}

WidgetWindow::~WidgetWindow() {
    g_signal_handlers_disconnect_by_data(window_, this);
    shape_.reset();
    gtk_widget_destroy(window_);
}

void WidgetWindow::showOn(GdkMonitor* monitor) {
    monitor_ = monitor;
    if (backend_ == DesktopBackend::layerShell) {
        // A layer surface takes its output when it is mapped: hide and show to move it there.
        const bool visible = gtk_widget_get_visible(window_);
        if (visible) {
            gtk_widget_hide(window_);
        }
        gtk_layer_set_monitor(GTK_WINDOW(window_), monitor);
    }
    applyPosition();
    gtk_widget_show(window_);
    if (backend_ != DesktopBackend::layerShell) {
        applyPosition(); // some window managers place a window anew when it is mapped
    }
}

void WidgetWindow::setFamily(WidgetFamily family) {
    placement_.family = family;
    applySize();
    shape_->setFamily(family);
    needsLayout = true;
}

void WidgetWindow::show(swiftui::DisplayList list) {
    // Only the pixels the new list changes are painted again: a footer counting seconds repaints its
    // own line, not the widget.
    const swiftui::ListChange change = swiftui::changeBetween(list_, list);
    list_ = std::move(list);
    needsLayout = false;
    if (change.any) {
        const int x = static_cast<int>(std::floor(change.area.x));
        const int y = static_cast<int>(std::floor(change.area.y));
        gtk_widget_queue_draw_area(window_, x, y, whole(change.area.maxX()) - x,
                                   whole(change.area.maxY()) - y);
    }
}

void WidgetWindow::describe(const std::string& name, const swiftui::DisplayList& list, foundation::Date now) {
    describeToReaders(window_, name, readingText(list, now));
}

void WidgetWindow::applySize() {
    const swiftui::Size size = WidgetMetrics::size(placement_.family);
    gtk_widget_set_size_request(window_, whole(size.width), whole(size.height));
    gtk_window_resize(GTK_WINDOW(window_), whole(size.width), whole(size.height));
}

void WidgetWindow::applyPosition() {
    if (backend_ == DesktopBackend::layerShell) {
        gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_LEFT, placement_.x);
        gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_TOP, placement_.y);
        return;
    }
    GdkRectangle area{0, 0, 0, 0};
    if (monitor_ != nullptr) {
        gdk_monitor_get_geometry(monitor_, &area);
    }
    gtk_window_move(GTK_WINDOW(window_), area.x + placement_.x, area.y + placement_.y);
}

gboolean WidgetWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto* widget = static_cast<WidgetWindow*>(self);
    // The window's pixels start transparent: the list paints the rounded widget and nothing else.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The context is in points at the monitor's scale already, and clipped to what GTK repaints (whole
    // pixels): the list plays straight onto it, its commands outside the clip left out.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    render::paintDisplayList(cr, widget->list_, {x1, y1, x2 - x1, y2 - y1});
    widget->shape_->fillEdges(cr, widget->list_);
    return TRUE;
}

gboolean WidgetWindow::onPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* widget = static_cast<WidgetWindow*>(self);
    if (event->type != GDK_BUTTON_PRESS) {
        return TRUE; // double and triple clicks are two and three clicks here
    }
    if (event->button == GDK_BUTTON_SECONDARY) {
        if (widget->events_.menu) {
            widget->events_.menu(*widget, reinterpret_cast<const GdkEvent*>(event));
        }
        return TRUE;
    }
    if (event->button == GDK_BUTTON_PRIMARY) {
        widget->drag_ = Drag{event->x_root,        event->y_root,        event->x, event->y,
                             widget->placement_.x, widget->placement_.y, false};
    }
    return TRUE;
}

gboolean WidgetWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    auto* widget = static_cast<WidgetWindow*>(self);
    if (!widget->drag_) {
        return FALSE;
    }
    Drag& drag = *widget->drag_;
    if (widget->backend_ == DesktopBackend::layerShell) {
        // A layer surface does not know where it is on the screen; the pointer's place in it says how
        // far the surface has still to go.
        const double dx = event->x - drag.pressX;
        const double dy = event->y - drag.pressY;
        if (!drag.moved && std::hypot(dx, dy) < kDragThreshold) {
            return TRUE;
        }
        drag.moved = true;
        widget->placement_.x += static_cast<int>(std::lround(dx));
        widget->placement_.y += static_cast<int>(std::lround(dy));
    } else {
        const double dx = event->x_root - drag.startRootX;
        const double dy = event->y_root - drag.startRootY;
        if (!drag.moved && std::hypot(dx, dy) < kDragThreshold) {
            return TRUE;
        }
        drag.moved = true;
        widget->placement_.x = drag.startX + static_cast<int>(std::lround(dx));
        widget->placement_.y = drag.startY + static_cast<int>(std::lround(dy));
    }
    widget->applyPosition();
    return TRUE;
}

gboolean WidgetWindow::onRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* widget = static_cast<WidgetWindow*>(self);
    if (event->button != GDK_BUTTON_PRIMARY || !widget->drag_) {
        return TRUE;
    }
    const bool moved = widget->drag_->moved;
    widget->drag_.reset();
    if (moved) {
        widget->finishDrag();
    } else if (widget->events_.clicked) {
        widget->events_.clicked(*widget);
    }
    return TRUE;
}

// A widget dragged onto another monitor belongs to that one now, at its place there.
void WidgetWindow::finishDrag() {
    if (backend_ != DesktopBackend::layerShell && monitor_ != nullptr) {
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor_, &area);
        const int rootX = area.x + placement_.x;
        const int rootY = area.y + placement_.y;
        const swiftui::Size size = WidgetMetrics::size(placement_.family);
        GdkMonitor* landed = gdk_display_get_monitor_at_point(
            gdk_display_get_default(), rootX + whole(size.width) / 2, rootY + whole(size.height) / 2);
        if (landed != nullptr && landed != monitor_) {
            GdkRectangle other;
            gdk_monitor_get_geometry(landed, &other);
            monitor_ = landed;
            placement_.x = rootX - other.x;
            placement_.y = rootY - other.y;
        }
    }
    if (monitor_ != nullptr) {
        const std::string name = monitorName(monitor_);
        if (!name.empty()) {
            placement_.monitor = name;
        }
    }
    if (events_.moved) {
        events_.moved(*this);
    }
}

void WidgetWindow::onScale(GObject*, GParamSpec*, gpointer self) {
    // The same list at the new scale: points do not change, only the pixels a point covers.
    auto* widget = static_cast<WidgetWindow*>(self);
    widget->shape_->scaleChanged();
    gtk_widget_queue_draw(widget->window_);
}

} // namespace widgetkit::desktop
