#pragma once

#include "platform/swiftui/DisplayList.h"
#include "platform/widgetkit/bundle/WidgetBundle.h"
#include "platform/widgetkit/desktop/ToolkitTheme.h"

#include <functional>
#include <gtk/gtk.h>
#include <list>
#include <string>

namespace widgetkit::desktop {

// The widget gallery: every widget of the bundle with its name and description, and a preview of each
// size it supports, drawn from the provider's gallery snapshot (its data, or the sample: never the
// empty state). Choosing a preview hands that widget and size on.
class GalleryWindow {
public:
    using Chosen = std::function<void(const std::string& kind, WidgetFamily family)>;

    GalleryWindow(const TupleWidget& widgets, GtkApplication* application, ToolkitTheme& theme,
                  Chosen chosen);
    ~GalleryWindow();
    GalleryWindow(const GalleryWindow&) = delete;
    GalleryWindow& operator=(const GalleryWindow&) = delete;

    // Shows it (drawn afresh, so the previews show the latest data) and brings it to the front.
    void present();

private:
    struct Preview {
        GalleryWindow* gallery;
        std::string kind;
        WidgetFamily family;
        swiftui::DisplayList list;
    };

    void build();
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer preview);
    static void onClicked(GtkButton*, gpointer preview);

    const TupleWidget& widgets_;
    GtkApplication* application_;
    ToolkitTheme& theme_; // held while the window is open
    Chosen chosen_;
    GtkWidget* window_ = nullptr;
    std::list<Preview> previews_; // their addresses are handed to the toolkit's callbacks
};

} // namespace widgetkit::desktop
