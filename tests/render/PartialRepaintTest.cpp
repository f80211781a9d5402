#include "platform/render/Painter.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/swiftui/DisplayListChange.h"

#include <cairo.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace render {
namespace {

using swiftui::Color;
using swiftui::DisplayList;
using swiftui::Font;
using swiftui::Rect;
using swiftui::TextRun;
using swiftui::TextStyle;

constexpr Color kBackground{0.11, 0.12, 0.14, 1};
constexpr Color kText{0.95, 0.95, 0.97, 1};
constexpr Color kGrey{0.6, 0.6, 0.65, 1};
constexpr Color kTint{0.2, 0.5, 0.95, 1};

// One line at `origin`, its frame measured as layout measures it.
TextRun text(swiftui::Point origin, std::string value, double size, Color color = kText) {
    const TextStyle style{Font::system(size), 0, false, color};
    const swiftui::Size measured =
        PangoTextMeasurer().measure(value, style, std::numeric_limits<double>::infinity(), 1).size;
    return {{origin.x, origin.y, measured.width, measured.height}, std::move(value), style, std::nullopt};
}

// Shaped like a medium widget: a rounded card, a title, an amount, a bar and a footer counting time.
DisplayList widget(const std::string& footer = "Updated 5 min, 3 sec ago") {
    DisplayList list{{329, 155}, {}};
    list.commands.emplace_back(std::in_place_type<swiftui::PushClip>, Rect{0, 0, 329, 155}, 22.0);
    list.commands.emplace_back(std::in_place_type<swiftui::FillRoundedRect>, Rect{0, 0, 329, 155}, 22.0,
                               kBackground);
    list.commands.emplace_back(text({16, 14}, "This month", 13, kGrey));
    list.commands.emplace_back(text({16, 34}, "$1,234.56", 34));
    list.commands.emplace_back(std::in_place_type<swiftui::ProgressBar>, Rect{16, 88, 297, 6}, 0.42, kTint,
                               Color{1, 1, 1, 0.15}, false);
    list.commands.emplace_back(text({16, 124}, footer, 12, kGrey));
    list.commands.emplace_back(std::in_place_type<swiftui::PopClip>);
    return list;
}

struct Pixels {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> data;
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

using Drawing = std::function<void(cairo_t*)>;

Pixels paint(const DisplayList& list, double scale, const Drawing& drawing) {
    const int width = static_cast<int>(std::ceil(list.size.width * scale));
    const int height = static_cast<int>(std::ceil(list.size.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    drawing(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Pixels pixels{width, height, cairo_image_surface_get_stride(surface), {}};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.data.assign(data, data + static_cast<std::size_t>(pixels.stride) * height);
    cairo_surface_destroy(surface);
    return pixels;
}

// What the desktop window does: the old list's pixels kept, the changed area cleared and the new list played
// into it, clipped.
Pixels repainted(const DisplayList& before, const DisplayList& after, double scale) {
    return paint(after, scale, [&](cairo_t* cr) {
        paintDisplayList(cr, before);
        const swiftui::ListChange change = swiftui::changeBetween(before, after);
        if (!change.any) {
            return;
        }
        // Whole pixels of the surface, as a window's repaint region is.
        const double x = std::floor(change.area.x * scale), y = std::floor(change.area.y * scale);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, x, y, std::ceil(change.area.maxX() * scale) - x,
                        std::ceil(change.area.maxY() * scale) - y);
        cairo_restore(cr);
        cairo_clip(cr);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        paintDisplayList(cr, after, {x1, y1, x2 - x1, y2 - y1});
    });
}

Pixels painted(const DisplayList& list, double scale) {
    return paint(list, scale, [&](cairo_t* cr) { paintDisplayList(cr, list); });
}

TEST(PartialRepaint, EqualsPaintingTheNewListWhole) {
    struct Case {
        const char* name;
        DisplayList before;
        std::function<void(DisplayList&)> edit;
    };
    const auto command = [](std::size_t i) {
        return [i](DisplayList& list, const std::function<void(swiftui::DisplayCommand&)>& change) {
            change(list.commands[i]);
        };
    };
    const Case cases[] = {
        {"a footer's seconds turn", widget(),
         [](DisplayList& list) { list = widget("Updated 5 min, 4 sec ago"); }},
        {"a footer grows wider and taller letters", widget("Updated 9 sec ago"),
         [](DisplayList& list) { list = widget("Aktualisiert vor 10 Min., 59 Sek. (Ä, Å, g, y)"); }},
        {"a footer in another script", widget(), [](DisplayList& list) { list = widget("更新于 5 分钟前"); }},
        {"the bar fills further", widget(),
         [&](DisplayList& list) {
             command(4)(list, [](auto& c) { std::get<swiftui::ProgressBar>(c).value = 0.9; });
         }},
        {"the amount changes colour", widget(),
         [&](DisplayList& list) {
             command(3)(list, [](auto& c) { std::get<TextRun>(c).style.color = kTint; });
         }},
        {"the title moves down", widget(),
         [&](DisplayList& list) { command(2)(list, [](auto& c) { std::get<TextRun>(c).frame.y += 7.25; }); }},
        {"the card's clip grows its corners", widget(),
         [&](DisplayList& list) {
             command(0)(list, [](auto& c) { std::get<swiftui::PushClip>(c).cornerRadius = 40; });
         }},
        {"a line is added", widget(),
         [](DisplayList& list) {
             list.commands.insert(list.commands.end() - 1, text({16, 100}, "New", 12));
         }},
        {"nothing changes", widget(), [](DisplayList&) {}},
    };
    for (const double scale : {1.0, 2.0, 1.5}) {
        for (const Case& c : cases) {
            DisplayList after = c.before;
            c.edit(after);
            EXPECT_TRUE(repainted(c.before, after, scale) == painted(after, scale))
                << c.name << " at scale " << scale;
        }
    }
}

TEST(PartialRepaint, ChangedAreaIsWhatChangedOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Rect canvas{0, 0, 329, 155};
    struct Case {
        const char* name;
        DisplayList before;
        DisplayList after;
        bool any;
        bool whole; // the whole canvas
    };
    DisplayList counting = widget();
    std::get<TextRun>(counting.commands[5]).elapsedSince = foundation::Date::fromMillisecondsSince1970(0);
    DisplayList countingLater = counting;
    std::get<TextRun>(countingLater.commands[5]).elapsedSince =
        foundation::Date::fromMillisecondsSince1970(60000);
    DisplayList resized = widget();
    resized.size.height = 170;
    DisplayList shorter = widget();
    shorter.commands.erase(shorter.commands.begin() + 2);
    DisplayList kindChanged = widget();
    kindChanged.commands[4] = swiftui::FillRect{{16, 88, 297, 6}, kTint};
    DisplayList lost = widget();
    std::get<TextRun>(lost.commands[2]).frame.width = nan;
    const Case cases[] = {
        {"the same list", widget(), widget(), false, false},
        {"only the date a text counts from", counting, countingLater, false, false},
        {"a footer's seconds", widget(), widget("Updated 5 min, 4 sec ago"), true, false},
        {"another size", widget(), resized, true, true},
        {"a command fewer", widget(), shorter, true, true},
        {"a command of another kind", widget(), kindChanged, true, true},
        {"a frame that is not finite", widget(), lost, true, true},
        {"from nothing shown yet", DisplayList{}, widget(), true, true},
    };
    for (const Case& c : cases) {
        const swiftui::ListChange change = swiftui::changeBetween(c.before, c.after);
        EXPECT_EQ(change.any, c.any) << c.name;
        if (c.any) {
            EXPECT_EQ((change.area == Rect{canvas.x, canvas.y, c.after.size.width, c.after.size.height}),
                      c.whole)
                << c.name;
        }
    }
    // A footer's change stays below the bar and leaves the right of the card alone.
    const swiftui::ListChange footer = swiftui::changeBetween(widget(), widget("Updated 5 min, 4 sec ago"));
    EXPECT_GT(footer.area.y, 94);
    EXPECT_LT(footer.area.maxX(), 220);
}

} // namespace
} // namespace render
