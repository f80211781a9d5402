#include "platform/widgetkit/desktop/ToolkitTheme.h"

#include <gtk/gtk.h>
#include <malloc.h>

// Generated C, declared without C++ linkage of its own; GIO is included above.
extern "C" {
#include "bare-theme-resource.h"
}

namespace widgetkit::desktop {

namespace {

// The resource's folder names the theme: the toolkit looks for a theme's style sheet there first.
constexpr const char* kBareTheme = "TessaroBare";
constexpr const char* kBareSheet = "/org/gtk/libgtk/theme/TessaroBare/gtk.css";
constexpr const char* kMenuMarks = "/tessaro/desktop/menu-marks.css";

bool registered() {
    return g_resources_get_info(kBareSheet, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr) != FALSE;
}

// The menu's marks drawn without the theme's SVG pictures (see menu-marks.css), over whatever theme is in
// use; a style sheet of the user's own still wins.
void drawMenuMarksPlain() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) {
        return;
    }
    GtkCssProvider* marks = gtk_css_provider_new();
    gtk_css_provider_load_from_resource(marks, kMenuMarks);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(marks),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(marks);
}

} // namespace

bool ToolkitTheme::startBare() {
    if (g_getenv("GTK_THEME") != nullptr) {
        return false;
    }
    if (!registered()) {
        tessaro_bare_theme_register_resource();
    }
    g_setenv("GTK_THEME", kBareTheme, TRUE);
    return true;
}

ToolkitTheme::ToolkitTheme() : switches_(g_getenv("GTK_THEME") == nullptr && registered()) {
    if (!registered()) {
        tessaro_bare_theme_register_resource();
    }
    drawMenuMarksPlain();
    useBare(true);
}

void ToolkitTheme::hold() {
    if (holders_++ == 0) {
        useBare(false);
    }
}

void ToolkitTheme::release() {
    if (holders_ > 0 && --holders_ == 0) {
        useBare(true);
    }
}

void ToolkitTheme::useBare(bool bare) {
    GtkSettings* settings = gtk_settings_get_default();
    if (!switches_ || settings == nullptr) {
        return;
    }
    if (bare) {
        g_object_set(settings, "gtk-theme-name", kBareTheme, nullptr);
        // The desktop theme's style data was freed just now: its pages go back to the system rather
        // than wait in the heap for the next menu.
        malloc_trim(0);
    } else {
        // The desktop's own choice (its settings daemon, settings.ini or the toolkit's default).
        gtk_settings_reset_property(settings, "gtk-theme-name");
    }
}

} // namespace widgetkit::desktop
