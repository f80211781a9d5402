#include "platform/widgetkit/desktop/GalleryWindow.h"

#include "platform/foundation/Date.h"
#include "platform/render/Painter.h"
#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/desktop/FamilyLabel.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetEntries.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace widgetkit::desktop {

namespace {

// Room left around the gallery on its monitor, in points: for the window's frame and a little of the
// desktop; beyond what is left, the previews scroll.
constexpr int kScreenMarginX = 48;
constexpr int kScreenMarginY = 96;

// The work area of the monitor the gallery will most likely open on: the primary one, else the first.
GdkRectangle workArea() {
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

gboolean onKey(GtkWidget* window, GdkEventKey* event, gpointer) {
    if (event->keyval == GDK_KEY_Escape) {
        gtk_window_close(GTK_WINDOW(window));
        return TRUE;
    }
    return FALSE;
}

} // namespace

GalleryWindow::GalleryWindow(const TupleWidget& widgets, GtkApplication* application, ToolkitTheme& theme,
                             Chosen chosen)
    : widgets_(widgets), application_(application), theme_(theme), chosen_(std::move(chosen)) {}

GalleryWindow::~GalleryWindow() {
    if (window_ != nullptr) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
        theme_.release();
    }
}

void GalleryWindow::present() {
    theme_.hold(); // before the open window goes: the one replacing it keeps the theme
    if (window_ != nullptr) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
        window_ = nullptr;
        previews_.clear();
        theme_.release();
    }
    build();
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void GalleryWindow::build() {
    window_ = gtk_application_window_new(application_);
    GtkWindow* window = GTK_WINDOW(window_);
    // TRANSLATORS: the title of the gallery window, where people choose widgets to place.
    gtk_window_set_title(window, swiftui::LocalizedStringKey("Add widgets").resolved().c_str());
    // A dialog of a fixed size, so tiling window managers and compositors float it rather than stretch
    // it over the screen: X11 ones read the type, Wayland ones the equal minimum and maximum size that
    // a window that cannot be resized asks for.
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_icon_name(window, g_application_get_application_id(G_APPLICATION(application_)));
    g_signal_connect(window_, "key-press-event", G_CALLBACK(&onKey), nullptr);
    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget* closed, GdkEvent*, gpointer self) -> gboolean {
                         auto* gallery = static_cast<GalleryWindow*>(self);
                         g_signal_handlers_disconnect_by_data(closed, self);
                         gallery->window_ = nullptr;
                         gallery->previews_.clear();
                         gallery->theme_.release();
                         return FALSE; // destroyed by the toolkit
                     }),
                     this);
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
    gtk_container_set_border_width(GTK_CONTAINER(rows), 18);

    for (const WidgetConfiguration& widget : widgets_) {
        const std::string displayName = widget.configurationDisplayName().resolved();
        GtkWidget* title = gtk_label_new(nullptr);
        gchar* markup = g_markup_printf_escaped("<b>%s</b>", displayName.c_str());
        gtk_label_set_markup(GTK_LABEL(title), markup);
        g_free(markup);
        gtk_label_set_xalign(GTK_LABEL(title), 0);
        GtkWidget* description = gtk_label_new(widget.description().resolved().c_str());
        gtk_label_set_xalign(GTK_LABEL(description), 0);
        gtk_label_set_line_wrap(GTK_LABEL(description), TRUE);
        gtk_box_pack_start(GTK_BOX(rows), title, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(rows), description, FALSE, FALSE, 0);

        GtkWidget* sizes = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
        for (const WidgetFamily family : widget.supportedFamilies()) {
            swiftui::DisplayList list;
            try {
                // The gallery's request: the file's data or the sample, never the empty state.
                const WidgetEntry entry = host::requestEntry(widget, family, host::EntrySource::gallery);
                list = host::drawWidget(entry, family, foundation::Date::now());
            } catch (const std::exception&) {
                continue; // a provider that does not answer offers no preview
            }
            previews_.push_back({this, widget.kind(), family, std::move(list)});
            Preview* preview = &previews_.back();
            // The widget's own size in points: the window's scale makes it as sharp as on the desktop.
            const swiftui::Size size = WidgetMetrics::size(family);
            GtkWidget* area = gtk_drawing_area_new();
            gtk_widget_set_size_request(area, int(std::ceil(size.width)), int(std::ceil(size.height)));
            g_signal_connect(area, "draw", G_CALLBACK(&GalleryWindow::onDraw), preview);
            GtkWidget* button = gtk_button_new();
            gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
            const std::string tip =
                // TRANSLATORS: the tip of a preview in the gallery; %@ is the size ("Small", "Medium",
                // "Large").
                swiftui::LocalizedStringKey("Add in %@", {familyLabel(family)}).resolved();
            gtk_widget_set_tooltip_text(button, tip.c_str());
            // What a screen reader says of the preview, a picture otherwise.
            const std::string name =
                // TRANSLATORS: what a screen reader says of a preview in the gallery; %1$@ is the
                // widget's name ("Monthly total"), %2$@ its size ("Small", "Medium", "Large").
                swiftui::LocalizedStringKey("Add %1$@, %2$@", {displayName, familyLabel(family)}).resolved();
            atk_object_set_name(gtk_widget_get_accessible(button), name.c_str());
            gtk_container_add(GTK_CONTAINER(button), area);
            gtk_widget_set_valign(button, GTK_ALIGN_START);
            g_signal_connect(button, "clicked", G_CALLBACK(&GalleryWindow::onClicked), preview);
            gtk_box_pack_start(GTK_BOX(sizes), button, FALSE, FALSE, 0);
        }
        gtk_box_pack_start(GTK_BOX(rows), sizes, FALSE, FALSE, 0);
    }
    // As large as the previews need, up to what the screen holds; beyond that they scroll, and the
    // keyboard's focus scrolls the preview it reaches into view.
    const GdkRectangle area = workArea();
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_max_content_width(GTK_SCROLLED_WINDOW(scrolled),
                                              std::max(area.width - kScreenMarginX, 200));
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled),
                                               std::max(area.height - kScreenMarginY, 200));
    gtk_container_add(GTK_CONTAINER(scrolled), rows);
    gtk_container_set_focus_hadjustment(GTK_CONTAINER(rows),
                                        gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(scrolled)));
    gtk_container_set_focus_vadjustment(GTK_CONTAINER(rows),
                                        gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled)));
    gtk_container_add(GTK_CONTAINER(window_), scrolled);
}

gboolean GalleryWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    const auto* preview = static_cast<const Preview*>(data);
    // In points, at the window's scale already: the list plays straight onto it.
    render::paintDisplayList(cr, preview->list);
    return TRUE;
}

void GalleryWindow::onClicked(GtkButton*, gpointer data) {
    const auto* preview = static_cast<const Preview*>(data);
    // Copied: choosing may rebuild the gallery and free the preview.
    const std::string kind = preview->kind;
    const WidgetFamily family = preview->family;
    preview->gallery->chosen_(kind, family);
}

} // namespace widgetkit::desktop
