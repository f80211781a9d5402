#include "platform/widgetkit/desktop/GalleryWindow.h"

#include "platform/foundation/Date.h"
#include "platform/render/Painter.h"
#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/widgetkit/canvas/WidgetMetrics.h"
#include "platform/widgetkit/desktop/FamilyLabel.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetEntries.h"

#include <cmath>
#include <exception>

namespace widgetkit::desktop {

namespace {

// Previews at half size: the large widget's preview still fits beside the others on a small screen.
constexpr double kPreviewScale = 0.5;

} // namespace

GalleryWindow::GalleryWindow(const TupleWidget& widgets, GtkApplication* application, Chosen chosen)
    : widgets_(widgets), application_(application), chosen_(std::move(chosen)) {}

GalleryWindow::~GalleryWindow() {
    if (window_ != nullptr) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
    }
}

void GalleryWindow::present() {
    if (window_ != nullptr) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
        window_ = nullptr;
        previews_.clear();
    }
    build();
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void GalleryWindow::build() {
    window_ = gtk_application_window_new(application_);
    // TRANSLATORS: the title of the gallery window, where people choose widgets to place.
    gtk_window_set_title(GTK_WINDOW(window_), swiftui::LocalizedStringKey("Add widgets").resolved().c_str());
    g_signal_connect(window_, "delete-event",
                     G_CALLBACK(+[](GtkWidget* window, GdkEvent*, gpointer self) -> gboolean {
                         auto* gallery = static_cast<GalleryWindow*>(self);
                         g_signal_handlers_disconnect_by_data(window, self);
                         gallery->window_ = nullptr;
                         gallery->previews_.clear();
                         return FALSE; // destroyed by the toolkit
                     }),
                     this);
    GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
    gtk_container_set_border_width(GTK_CONTAINER(rows), 18);

    for (const WidgetConfiguration& widget : widgets_) {
        GtkWidget* title = gtk_label_new(nullptr);
        gchar* markup =
            g_markup_printf_escaped("<b>%s</b>", widget.configurationDisplayName().resolved().c_str());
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
            const swiftui::Size size = WidgetMetrics::size(family);
            GtkWidget* area = gtk_drawing_area_new();
            gtk_widget_set_size_request(area, int(std::ceil(size.width * kPreviewScale)),
                                        int(std::ceil(size.height * kPreviewScale)));
            g_signal_connect(area, "draw", G_CALLBACK(&GalleryWindow::onDraw), preview);
            GtkWidget* button = gtk_button_new();
            gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
            const std::string tip =
                // TRANSLATORS: the tip of a preview in the gallery; %@ is the size ("Small", "Medium",
                // "Large").
                swiftui::LocalizedStringKey("Add in %@", {familyLabel(family)}).resolved();
            gtk_widget_set_tooltip_text(button, tip.c_str());
            gtk_container_add(GTK_CONTAINER(button), area);
            gtk_widget_set_valign(button, GTK_ALIGN_START);
            g_signal_connect(button, "clicked", G_CALLBACK(&GalleryWindow::onClicked), preview);
            gtk_box_pack_start(GTK_BOX(sizes), button, FALSE, FALSE, 0);
        }
        gtk_box_pack_start(GTK_BOX(rows), sizes, FALSE, FALSE, 0);
    }
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scrolled), 700);
    gtk_container_add(GTK_CONTAINER(scrolled), rows);
    gtk_container_add(GTK_CONTAINER(window_), scrolled);
}

gboolean GalleryWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    const auto* preview = static_cast<const Preview*>(data);
    cairo_scale(cr, kPreviewScale, kPreviewScale);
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
