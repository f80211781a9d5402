/* The yardstick for rendering cost: a plain program that draws five widget-like pictures with Cairo
 * and Pango directly and writes each with Cairo's own PNG writer at scale 2. No project code.
 * Usage: plain_cairo_baseline [output folder]   (default: the current folder) */

#include <cairo.h>
#include <math.h>
#include <pango/pangocairo.h>
#include <stdio.h>

#define SCALE 2.0

static void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

static void text(cairo_t* cr, const char* s, const char* font, double size, double x, double y,
                 double alpha) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, s, -1);
    cairo_set_source_rgba(cr, 0.957, 0.945, 0.918, alpha);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

static void bar(cairo_t* cr, double x, double y, double w, double value, double r, double g, double b) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    rounded_rect(cr, x, y, w, 4, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, r, g, b);
    rounded_rect(cr, x, y, w * value, 4, 2);
    cairo_fill(cr);
}

static cairo_t* begin(cairo_surface_t** surface, double w, double h) {
    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (int)ceil(w * SCALE), (int)ceil(h * SCALE));
    cairo_t* cr = cairo_create(*surface);
    cairo_scale(cr, SCALE, SCALE);
    rounded_rect(cr, 0, 0, w, h, 20);
    cairo_set_source_rgb(cr, 0.078, 0.078, 0.078);
    cairo_fill(cr);
    return cr;
}

static int finish(cairo_t* cr, cairo_surface_t* surface, const char* folder, const char* name) {
    char path[4096];
    cairo_destroy(cr);
    snprintf(path, sizeof path, "%s/%s.png", folder, name);
    cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        fprintf(stderr, "%s: %s\n", path, cairo_status_to_string(status));
        return 1;
    }
    return 0;
}

static void daily_bars(cairo_t* cr, double x, double bottom, int count, double width, double scale) {
    static const double heights[] = {22, 35, 18, 40, 52, 30, 61, 44, 38, 70, 55, 48, 66, 80, 58, 90, 72, 64};
    for (int i = 0; i < count; i++) {
        double h = heights[i % 18] * scale;
        if (i == count - 1) {
            cairo_set_source_rgb(cr, 0.784, 1, 0.235);
        } else {
            cairo_set_source_rgba(cr, 0.957, 0.945, 0.918, 0.22);
        }
        rounded_rect(cr, x + i * (width + 2), bottom - h, width, h, 2);
        cairo_fill(cr);
    }
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    cairo_surface_t* surface;
    cairo_t* cr;
    int failures = 0;

    cr = begin(&surface, 364, 170);
    text(cr, "OCTOBER \xC2\xB7 MONTHLY TOTAL", "Inter Semi-Bold", 9, 16, 16, 0.55);
    text(cr, "$2,597.26", "Inter Bold", 34, 16, 32, 1);
    text(cr, "On pace for $3,412", "Inter Medium", 11, 16, 76, 0.7);
    daily_bars(cr, 190, 104, 18, 7, 0.9);
    bar(cr, 16, 112, 332, 0.62, 0.784, 1, 0.235);
    text(cr, "62% of $4,200 budget", "Inter", 10, 16, 122, 0.55);
    text(cr, "Updated 5 min, 3 sec ago", "Inter", 9, 16, 146, 0.45);
    failures += finish(cr, surface, folder, "total_medium");

    cr = begin(&surface, 170, 170);
    text(cr, "OCTOBER", "Inter Semi-Bold", 9, 16, 16, 0.55);
    text(cr, "$2,597", "Inter Bold", 30, 16, 32, 1);
    text(cr, "On pace for $3,412", "Inter Medium", 10, 16, 72, 0.7);
    daily_bars(cr, 16, 150, 14, 7, 0.6);
    failures += finish(cr, surface, folder, "total_small");

    static const char* categories[] = {"AI models", "Cloud", "Databases", "Communications"};
    static const char* amounts[] = {"$1,204", "$812", "$402", "$179"};
    static const double shares[] = {0.46, 0.31, 0.15, 0.07};
    static const double colours[][3] = {{0.784, 1, 0.235}, {0.45, 0.7, 1}, {1, 0.6, 0.3}, {0.8, 0.5, 1}};
    cr = begin(&surface, 364, 170);
    text(cr, "BY CATEGORY", "Inter Semi-Bold", 9, 16, 16, 0.55);
    for (int i = 0; i < 4; i++) {
        double y = 38 + i * 30;
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        rounded_rect(cr, 16, y + 3, 8, 8, 4);
        cairo_fill(cr);
        text(cr, categories[i], "Inter Medium", 12, 30, y, 1);
        text(cr, amounts[i], "Inter Semi-Bold", 12, 300, y, 1);
        bar(cr, 30, y + 19, 318, shares[i], colours[i][0], colours[i][1], colours[i][2]);
    }
    failures += finish(cr, surface, folder, "categories_medium");

    static const char* sources[] = {"OpenRouter", "Amazon Web Services", "Supabase"};
    static const char* bills[] = {"$904", "$688", "$251"};
    cr = begin(&surface, 364, 170);
    text(cr, "TOP SOURCES", "Inter Semi-Bold", 9, 16, 16, 0.55);
    for (int i = 0; i < 3; i++) {
        double y = 40 + i * 38;
        text(cr, sources[i], "Inter Medium", 13, 16, y, 1);
        text(cr, bills[i], "Inter Semi-Bold", 13, 300, y, 1);
        bar(cr, 16, y + 22, 332, 1.0 - i * 0.3, 0.784, 1, 0.235);
    }
    failures += finish(cr, surface, folder, "sources_medium");

    cr = begin(&surface, 170, 170);
    text(cr, "TESSARO", "Inter Semi-Bold", 9, 16, 16, 0.55);
    text(cr, "Open Tessaro to", "Inter Medium", 13, 16, 60, 1);
    text(cr, "see this month's", "Inter Medium", 13, 16, 78, 1);
    text(cr, "spend here.", "Inter Medium", 13, 16, 96, 1);
    failures += finish(cr, surface, folder, "empty_small");

    return failures == 0 ? 0 : 1;
}
