#include "WidgetTestSupport.h"
#include "views/CategoriesView.h"
#include "views/SourcesView.h"
#include "views/TotalView.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using namespace tessaro::testing;
using swiftui::DisplayList;
using widgetkit::WidgetFamily;

// Files that decode but make no sense: nothing may crash, every number drawn is finite, and every text
// stays inside the widget.
struct Hostile {
    const char* name;
    std::function<Snapshot()> make;
};

std::vector<Snapshot::Category> manyCategories(int count) {
    std::vector<Snapshot::Category> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back("c", "Category " + std::to_string(i), i, "#123456");
    }
    return list;
}

std::vector<Snapshot::Source> manySources(int count) {
    std::vector<Snapshot::Source> list;
    for (int i = 0; i < count; ++i) {
        list.emplace_back("Source " + std::to_string(i), count - i, "#654321");
    }
    return list;
}

const Hostile kHostile[] = {
    {"huge totals", [] { return makeSnapshot({.total = 1e308, .forecast = 1e308, .budget = 1e-300}); }},
    {"huge negative totals",
     [] { return makeSnapshot({.total = -1e308, .forecast = -1e308, .budget = 1e308}); }},
    {"zero",
     [] { return makeSnapshot({.total = 0, .forecast = 0, .budget = 0, .series = std::vector<double>{}}); }},
    {"huge series",
     [] {
         return makeSnapshot({.series = std::vector<double>{1e308, -1e308, 1e308}});
     }},
    {"a source larger than the first",
     [] {
         return makeSnapshot(
             {.sources = std::vector<Snapshot::Source>{{"a", 1, "#fff"}, {"b", 1e308, "#fff"}}});
     }},
    {"ten thousand of everything",
     [] {
         return makeSnapshot({.series = std::vector<double>(10000, 5),
                              .categories = manyCategories(10000),
                              .sources = manySources(10000)});
     }},
    {"long and empty names",
     [] {
         return makeSnapshot(
             {.categories = std::vector<Snapshot::Category>{{"a", std::string(5000, 'W'), 1, "#e8622a"},
                                                            {"b", "", 1, ""}},
              .sources = std::vector<Snapshot::Source>{{std::string(5000, 'W'), 5, "zz"}, {"", 1, "#"}}});
     }},
    {"unreadable month and colours",
     [] {
         return makeSnapshot({.month = "2026-13",
                              .categories = std::vector<Snapshot::Category>{{"a", "A", 1, "not a colour"}},
                              .sources = std::vector<Snapshot::Source>{{"s", 1, "-c9f27a"}}});
     }},
};

bool finite(const swiftui::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

void expectSane(const DisplayList& list, WidgetFamily family, const std::string& name) {
    const swiftui::Size size = widgetkit::WidgetMetrics::size(family);
    for (const swiftui::DisplayCommand& command : list.commands) {
        std::visit(
            [&](const auto& c) {
                if constexpr (requires { c.frame; }) {
                    EXPECT_TRUE(finite(c.frame)) << name;
                }
            },
            command);
        if (const auto* run = std::get_if<swiftui::TextRun>(&command)) {
            EXPECT_GE(run->frame.x, -1e-6) << name << ": " << run->text;
            EXPECT_GE(run->frame.y, -1e-6) << name << ": " << run->text;
            EXPECT_LE(run->frame.maxX(), size.width + 1e-6) << name << ": " << run->text;
            EXPECT_LE(run->frame.maxY(), size.height + 1e-6) << name << ": " << run->text;
            EXPECT_TRUE(std::isfinite(run->style.font.size) && run->style.font.size > 0) << name;
        }
        if (const auto* bar = std::get_if<swiftui::ProgressBar>(&command)) {
            EXPECT_TRUE(bar->value >= 0 && bar->value <= 1) << name;
        }
    }
    // Everything after the background is inside the widget's clip.
    ASSERT_FALSE(list.commands.empty());
    EXPECT_TRUE(std::holds_alternative<swiftui::PushClip>(list.commands.front())) << name;
    EXPECT_TRUE(std::holds_alternative<swiftui::PopClip>(list.commands.back())) << name;
}

TEST(HostileSnapshot, EveryWidgetDrawsSanely) {
    setenv("LC_ALL", "C", 1);
    for (const Hostile& h : kHostile) {
        const Entry entry{kNow, h.make()};
        expectSane(draw(TotalView(entry), WidgetFamily::systemSmall), WidgetFamily::systemSmall, h.name);
        expectSane(draw(TotalView(entry), WidgetFamily::systemMedium), WidgetFamily::systemMedium, h.name);
        expectSane(draw(CategoriesView(entry), WidgetFamily::systemMedium), WidgetFamily::systemMedium,
                   h.name);
        expectSane(draw(SourcesView(entry), WidgetFamily::systemMedium), WidgetFamily::systemMedium, h.name);
        expectSane(draw(SourcesView(entry), WidgetFamily::systemLarge), WidgetFamily::systemLarge, h.name);
    }
    unsetenv("LC_ALL");
}

} // namespace
} // namespace tessaro
