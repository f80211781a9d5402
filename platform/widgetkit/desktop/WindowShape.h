#pragma once

#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <functional>
#include <gtk/gtk.h>

namespace widgetkit::desktop {

// The outline of a widget's window: the widget's rounded rectangle. Input is limited to it on every
// display, so a click in a transparent corner reaches the window below. On X11 the window itself is cut
// to it too, at the window's own pixels, as some window managers pass on only that shape to their
// frames. Without a compositor nothing blends the window's alpha (its corners would show black): the
// cut keeps the pixels covered at least half, drawn opaque. With one, it drops only wholly transparent
// pixels and the alpha shows the desktop. The shape follows the screen turning composited or not.
class WindowShape {
public:
    // `edgesChanged`: the screen turned composited or not, so what the edge pixels need differs.
    WindowShape(GtkWidget* window, WidgetFamily family, std::function<void()> edgesChanged);
    ~WindowShape();
    WindowShape(const WindowShape&) = delete;
    WindowShape& operator=(const WindowShape&) = delete;

    // Another size: the outline anew.
    void setFamily(WidgetFamily family);
    // Another scale: the cut anew, at the new pixels.
    void scaleChanged();
    // Drawn after `list`: while nothing blends the window's alpha, its edge pixels (covered at least
    // half, kept by the cut) are made opaque in the widget's ground colour.
    void fillEdges(cairo_t* cr, const swiftui::DisplayList& list) const;

private:
    static void onRealize(GtkWidget*, gpointer self);
    static void onCompositedChanged(GdkScreen*, gpointer self);

    void applyInput();
    void applyCut();

    GtkWidget* window_;
    GdkScreen* screen_;
    WidgetFamily family_;
    std::function<void()> edgesChanged_;
    bool opaqueEdges_ = false; // the window is X11 and the screen not composited
};

} // namespace widgetkit::desktop
