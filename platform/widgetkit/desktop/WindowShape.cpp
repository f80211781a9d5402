#include "platform/widgetkit/desktop/WindowShape.h"

#include "platform/render/CoveredPixels.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <cmath>
#include <gdk/gdkx.h>
#include <variant>
#include <vector>

namespace widgetkit::desktop {

namespace {

// The widget's rounded rectangle as the painter fills it: the pixels at `scale` it covers `least`.
std::vector<render::PixelRect> outline(WidgetFamily family, double scale, render::Coverage least) {
    swiftui::DisplayList list;
    const swiftui::Rect bounds = WidgetMetrics::bounds(family);
    list.size = bounds.size();
    list.commands.emplace_back(swiftui::FillRoundedRect{bounds, WidgetMetrics::cornerRadius, {0, 0, 0, 1}});
    return render::coveredPixels(list, scale, least);
}

// The widget's ground: the first rounded fill over the whole canvas (the container's background).
const swiftui::Color* ground(const swiftui::DisplayList& list) {
    for (const swiftui::DisplayCommand& command : list.commands) {
        const auto* fill = std::get_if<swiftui::FillRoundedRect>(&command);
        if (fill != nullptr && fill->frame.x <= 0 && fill->frame.y <= 0 &&
            fill->frame.maxX() >= list.size.width && fill->frame.maxY() >= list.size.height) {
            return &fill->color;
        }
    }
    return nullptr;
}

} // namespace

WindowShape::WindowShape(GtkWidget* window, WidgetFamily family, std::function<void()> edgesChanged)
    : window_(window), screen_(gtk_widget_get_screen(window)), family_(family),
      edgesChanged_(std::move(edgesChanged)) {
    g_signal_connect_after(window_, "realize", G_CALLBACK(&WindowShape::onRealize), this);
    g_signal_connect(screen_, "composited-changed", G_CALLBACK(&WindowShape::onCompositedChanged), this);
    applyInput();
}

WindowShape::~WindowShape() {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(screen_, this);
}

void WindowShape::setFamily(WidgetFamily family) {
    family_ = family;
    applyInput();
    applyCut();
}

void WindowShape::scaleChanged() {
    applyCut();
}

// In points: GDK scales the region to the window's pixels itself, and input needs no finer grain.
void WindowShape::applyInput() {
    cairo_region_t* region = cairo_region_create();
    for (const render::PixelRect& rect : outline(family_, 1, render::Coverage::half)) {
        const cairo_rectangle_int_t area{rect.x, rect.y, rect.width, rect.height};
        cairo_region_union_rectangle(region, &area);
    }
    gtk_widget_input_shape_combine_region(window_, region);
    cairo_region_destroy(region);
}

// Straight to the X server, at the window's pixels: GDK's own shape is in points, and at scale 2 its
// corners would be steps of two pixels.
void WindowShape::applyCut() {
    GdkWindow* window = gtk_widget_get_window(window_);
    if (window == nullptr || !GDK_IS_X11_WINDOW(window) ||
        !gdk_display_supports_shapes(gdk_window_get_display(window))) {
        return; // not yet realized (the realize handler comes back), not X11 (always composited), or
                // a server without shapes
    }
    ::Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
    const bool opaqueEdges = !gdk_screen_is_composited(screen_);
    const int scale = gtk_widget_get_scale_factor(window_);
    std::vector<XRectangle> rects;
    for (const render::PixelRect& rect :
         outline(family_, scale, opaqueEdges ? render::Coverage::half : render::Coverage::any)) {
        rects.push_back({static_cast<short>(rect.x), static_cast<short>(rect.y),
                         static_cast<unsigned short>(rect.width), static_cast<unsigned short>(rect.height)});
    }
    XShapeCombineRectangles(display, GDK_WINDOW_XID(window), ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, YXBanded);
    if (opaqueEdges != opaqueEdges_) {
        opaqueEdges_ = opaqueEdges;
        if (edgesChanged_) {
            edgesChanged_();
        }
    }
}

void WindowShape::fillEdges(cairo_t* cr, const swiftui::DisplayList& list) const {
    const swiftui::Color* colour = opaqueEdges_ ? ground(list) : nullptr;
    if (colour == nullptr) {
        return;
    }
    // Behind what is drawn, so only where the drawing is not opaque already; and only in the corners,
    // as the straight edges lie on whole pixels (a whole-window paint costs a fifth of a redraw).
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    const auto unit = [](double component) { return std::isnan(component) ? 0.0 : component; };
    cairo_set_source_rgb(cr, unit(colour->red), unit(colour->green), unit(colour->blue));
    const double r = WidgetMetrics::cornerRadius;
    const double width = list.size.width;
    const double height = list.size.height;
    for (const auto& [x, y] :
         {std::pair{0.0, 0.0}, {width - r, 0.0}, {0.0, height - r}, {width - r, height - r}}) {
        cairo_rectangle(cr, x, y, r, r);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void WindowShape::onRealize(GtkWidget*, gpointer self) {
    static_cast<WindowShape*>(self)->applyCut();
}

void WindowShape::onCompositedChanged(GdkScreen*, gpointer self) {
    static_cast<WindowShape*>(self)->applyCut();
}

} // namespace widgetkit::desktop
