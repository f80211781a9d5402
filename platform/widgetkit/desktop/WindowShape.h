#pragma once

#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <functional>
#include <gtk/gtk.h>

namespace widgetkit::desktop {

// The outline of a widget's window: the widget's rounded rectangle. Input is limited to it on every
// display, so a click in a transparent corner reaches the window below. On an X screen without a
// compositor nothing blends the window's alpha (its corners would show black), so the window itself is
// cut to the outline, at the window's own pixels; with a compositor it is whole and its alpha shows
// the desktop. The shape follows the screen turning composited or not while it runs.
class WindowShape {
public:
    // `cutChanged`: the window was cut or made whole again, so what its edge pixels need differs.
    WindowShape(GtkWidget* window, WidgetFamily family, std::function<void()> cutChanged);
    ~WindowShape();
    WindowShape(const WindowShape&) = delete;
    WindowShape& operator=(const WindowShape&) = delete;

    // Another size: the outline anew.
    void setFamily(WidgetFamily family);
    // Another scale: the cut anew, at the new pixels.
    void scaleChanged();
    // Whether the window is cut to the outline now.
    bool cut() const { return cut_; }
    // Drawn after `list` while the window is cut: its edge pixels, half covered or more and kept by the
    // cut, are made opaque in the widget's ground colour, as nothing blends them with the desktop.
    void fillEdges(cairo_t* cr, const swiftui::DisplayList& list) const;

private:
    static void onRealize(GtkWidget*, gpointer self);
    static void onCompositedChanged(GdkScreen*, gpointer self);

    void applyInput();
    void applyCut();

    GtkWidget* window_;
    GdkScreen* screen_;
    WidgetFamily family_;
    std::function<void()> cutChanged_;
    bool cut_ = false;
};

} // namespace widgetkit::desktop
