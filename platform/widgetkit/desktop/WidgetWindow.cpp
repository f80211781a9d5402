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
// How long a dropped window may take to be where it was sent before the place it has is taken instead.
constexpr guint kArrivalPatienceMs = 1000;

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
    if (arrivalWait_ != 0) {
        g_source_remove(arrivalWait_);
    }
    g_signal_handlers_disconnect_by_data(window_, this);
    shape_.reset();
    gtk_widget_destroy(window_);
}

void WidgetWindow::showOn(GdkMonitor* monitor, ScreenBox area, bool ownMonitor) {
    if (!placingWatched_) {
        placingWatched_ = true;
        if (backend_ == DesktopBackend::x11) {
            // Where the window manager really put the window: the placement follows that, not the request.
            g_signal_connect(window_, "configure-event", G_CALLBACK(&WidgetWindow::onConfigure), this);
        }
        // Never destroyed from outside (the host owns the window; a widget is removed with its menu). A
        // compositor closes the layer surfaces of an output that goes away: shown on another monitor.
        g_signal_connect(window_, "delete-event", G_CALLBACK(&WidgetWindow::onClosed), this);
    }
    const bool moved = monitor != monitor_;
    monitor_ = monitor;
    area_ = area;
    ownMonitor_ = ownMonitor;
    if (backend_ == DesktopBackend::layerShell && moved) {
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
    applyPosition(); // a larger size near an edge would reach past it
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
        const GdkRectangle area{x, y, whole(change.area.maxX()) - x, whole(change.area.maxY()) - y};
        if (!paintNow(area)) {
            gtk_widget_queue_draw_area(window_, area.x, area.y, area.width, area.height);
        }
    }
}

// On X11 the change is painted at once, off screen first and then copied in one piece, as GTK paints;
// going through GTK's frame cycle instead would cost a second pass of the main loop and, without a
// window manager, a round trip to the X server a window (GDK asks again whether the window manager
// syncs frames). On Wayland a frame is only committed from the frame cycle, so there it is queued.
bool WidgetWindow::paintNow(const GdkRectangle& area) {
    GdkWindow* surface = gtk_widget_get_window(window_);
    if (backend_ != DesktopBackend::x11 || surface == nullptr || !gtk_widget_get_mapped(window_) ||
        !gdk_window_is_viewable(surface)) {
        return false;
    }
    cairo_region_t* region = cairo_region_create_rectangle(&area);
    GdkDrawingContext* context = gdk_window_begin_draw_frame(surface, region);
    cairo_region_destroy(region);
    paint(gdk_drawing_context_get_cairo_context(context));
    gdk_window_end_draw_frame(surface, context);
    // Sent when the main loop next looks for events: every window's change in one write.
    return true;
}

void WidgetWindow::paint(cairo_t* cr) const {
    // The window's pixels start transparent: the list paints the rounded widget and nothing else.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The context is in points at the monitor's scale already, and clipped to what is repainted (whole
    // pixels): the list plays straight onto it, its commands outside the clip left out.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    render::paintDisplayList(cr, list_, {x1, y1, x2 - x1, y2 - y1});
    shape_->fillEdges(cr, list_);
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
    const swiftui::Size size = WidgetMetrics::size(placement_.family);
    ScreenBox shown{placement_.x, placement_.y, whole(size.width), whole(size.height)};
    // While a drag is under way on X11 the window follows the pointer anywhere, also onto another
    // monitor; the drop brings it inside. A layer surface cannot leave its output, so it stops at the edge.
    if (!(drag_ && backend_ == DesktopBackend::x11)) {
        shown = keepInside(shown, area_);
    }
    if (backend_ == DesktopBackend::layerShell) {
        gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_LEFT, shown.x);
        gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_TOP, shown.y);
        // The compositor puts a layer surface exactly at its margins within the area its bars leave.
        if (ownMonitor_) {
            placement_.x = shown.x;
            placement_.y = shown.y;
        }
        return;
    }
    GdkRectangle geometry{0, 0, 0, 0};
    if (monitor_ != nullptr) {
        gdk_monitor_get_geometry(monitor_, &geometry);
    }
    gtk_window_move(GTK_WINDOW(window_), geometry.x + shown.x, geometry.y + shown.y);
    if (backend_ == DesktopBackend::x11 && !drag_) {
        sentTo_ = std::pair(shown.x, shown.y);
    }
}

gboolean WidgetWindow::onClosed(GtkWidget*, GdkEvent*, gpointer self) {
    auto* widget = static_cast<WidgetWindow*>(self);
    if (widget->backend_ == DesktopBackend::layerShell && widget->events_.closed) {
        widget->events_.closed(*widget);
    }
    return TRUE;
}

gboolean WidgetWindow::onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
    static_cast<WidgetWindow*>(self)->checkArrival();
    return FALSE;
}

void WidgetWindow::checkArrival() {
    GdkWindow* surface = gtk_widget_get_window(window_);
    if (!sentTo_ || drag_ || surface == nullptr || !gtk_widget_get_mapped(window_) || monitor_ == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(surface, &x, &y);
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor_, &geometry);
    if (std::pair(x - geometry.x, y - geometry.y) == *sentTo_) {
        arrived(x - geometry.x, y - geometry.y);
    }
}

void WidgetWindow::arrived(int x, int y) {
    sentTo_.reset();
    if (arrivalWait_ != 0) {
        g_source_remove(arrivalWait_);
        arrivalWait_ = 0;
    }
    if (ownMonitor_) {
        placement_.x = x;
        placement_.y = y;
    }
    if (dropped_) {
        dropped_ = false;
        if (events_.moved) {
            events_.moved(*this);
        }
    }
}

gboolean WidgetWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    static_cast<WidgetWindow*>(self)->paint(cr);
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
    if (widget->backend_ == DesktopBackend::plain) {
        // Only the compositor can move a plain Wayland window: it is handed the drag.
        if (std::hypot(event->x - drag.pressX, event->y - drag.pressY) >= kDragThreshold) {
            widget->drag_.reset();
            gtk_window_begin_move_drag(GTK_WINDOW(widget->window_), GDK_BUTTON_PRIMARY, int(event->x_root),
                                       int(event->y_root), event->time);
        }
        return TRUE;
    }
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

// A widget dragged onto another monitor belongs to that one now, at its place there, kept inside its
// work area. The new place is saved once the window is there.
void WidgetWindow::finishDrag() {
    if (backend_ == DesktopBackend::plain) {
        return; // the compositor moved it, and does not say where to: nothing to keep
    }
    if (backend_ == DesktopBackend::x11 && monitor_ != nullptr) {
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
            GdkRectangle work;
            gdk_monitor_get_workarea(landed, &work);
            monitor_ = landed;
            area_ = {work.x - other.x, work.y - other.y, work.width, work.height};
            placement_.x = rootX - other.x;
            placement_.y = rootY - other.y;
        }
    }
    ownMonitor_ = true;
    if (monitor_ != nullptr) {
        const MonitorIdentity identity = monitorIdentity(monitor_);
        if (!identity.connector.empty()) {
            placement_.monitor = identity.connector;
            placement_.monitorMake = identity.make;
            placement_.monitorModel = identity.model;
        }
    }
    settle();
}

void WidgetWindow::moveTo(int x, int y) {
    if (backend_ == DesktopBackend::plain) {
        return; // the compositor places it
    }
    placement_.x = x;
    placement_.y = y;
    settle();
}

void WidgetWindow::settle() {
    dropped_ = true;
    applyPosition();
    if (backend_ == DesktopBackend::layerShell) {
        arrived(placement_.x, placement_.y);
        return;
    }
    if (sentTo_) {
        placement_.x = sentTo_->first;
        placement_.y = sentTo_->second;
    }
    checkArrival();
    if (sentTo_ && arrivalWait_ == 0) {
        // A window manager that puts the window elsewhere sends no event for the place asked: after a
        // while, the place the window has is taken when the whole widget shows there.
        arrivalWait_ = g_timeout_add(
            kArrivalPatienceMs,
            [](gpointer data) -> gboolean {
                auto* widget = static_cast<WidgetWindow*>(data);
                widget->arrivalWait_ = 0;
                GdkWindow* surface = gtk_widget_get_window(widget->window_);
                if (!widget->sentTo_ || surface == nullptr || widget->monitor_ == nullptr) {
                    return G_SOURCE_REMOVE;
                }
                int x = 0;
                int y = 0;
                gdk_window_get_origin(surface, &x, &y);
                GdkRectangle geometry;
                gdk_monitor_get_geometry(widget->monitor_, &geometry);
                const ScreenBox there{x - geometry.x, y - geometry.y, gdk_window_get_width(surface),
                                      gdk_window_get_height(surface)};
                if (keepInside(there, widget->area_) == there) {
                    widget->arrived(there.x, there.y);
                } else {
                    widget->sentTo_.reset();
                    widget->dropped_ = false;
                }
                return G_SOURCE_REMOVE;
            },
            this);
    }
}

void WidgetWindow::onScale(GObject*, GParamSpec*, gpointer self) {
    // The same list at the new scale: points do not change, only the pixels a point covers.
    auto* widget = static_cast<WidgetWindow*>(self);
    widget->shape_->scaleChanged();
    gtk_widget_queue_draw(widget->window_);
}

} // namespace widgetkit::desktop
