#include "platform/render/CoveredPixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace render {
namespace {

using swiftui::DisplayList;

bool contains(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& rect : rects) {
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) {
            return true;
        }
    }
    return false;
}

// Bands as an X server's YX-banded shape wants them: top to bottom, every rectangle of a band the same
// rows, left to right without touching; bands do not overlap.
void expectBanded(const std::vector<PixelRect>& rects) {
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const PixelRect& a = rects[i - 1];
        const PixelRect& b = rects[i];
        if (a.y == b.y) {
            EXPECT_EQ(a.height, b.height) << i;
            EXPECT_LT(a.x + a.width, b.x) << i;
        } else {
            EXPECT_GE(b.y, a.y + a.height) << i;
        }
    }
}

long long area(const std::vector<PixelRect>& rects) {
    long long total = 0;
    for (const PixelRect& rect : rects) {
        total += static_cast<long long>(rect.width) * rect.height;
    }
    return total;
}

DisplayList roundedWidget(double width, double height, double radius) {
    DisplayList list;
    list.size = {width, height};
    list.commands.emplace_back(swiftui::FillRoundedRect{{0, 0, width, height}, radius, {0, 0, 0, 1}});
    return list;
}

TEST(CoveredPixels, RoundedRectangleAtEachScale) {
    struct Case {
        const char* name;
        double scale;
    };
    for (const Case& c : {Case{"one", 1}, Case{"two", 2}, Case{"oneAndAHalf", 1.5}}) {
        SCOPED_TRACE(c.name);
        const std::vector<PixelRect> rects = coveredPixels(roundedWidget(170, 170, 20), c.scale);
        expectBanded(rects);
        const int side = static_cast<int>(std::ceil(170 * c.scale));
        const double r = 20 * c.scale;
        // The corners are cut, the edges between them are whole.
        for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}) {
            EXPECT_FALSE(contains(rects, x, y)) << x << "," << y;
        }
        for (const auto& [x, y] : {std::pair{side / 2, 0}, {0, side / 2}, {side - 1, side / 2}}) {
            EXPECT_TRUE(contains(rects, x, y)) << x << "," << y;
        }
        // Along the diagonal the cut lies on the circle: a pixel whose centre is clearly outside is
        // out, one clearly inside is in.
        const double edge = r - r / std::numbers::sqrt2; // where the circle meets the diagonal
        EXPECT_FALSE(contains(rects, int(edge - 1.5), int(edge - 1.5)));
        EXPECT_TRUE(contains(rects, int(edge + 1), int(edge + 1)));
        // The whole area, within a pixel along the curved edges.
        const double exact = double(side) * side - (4 - std::numbers::pi) * r * r;
        EXPECT_NEAR(double(area(rects)), exact, 4 * r);
    }
}

TEST(CoveredPixels, EdgePixelsByCoverage) {
    DisplayList list;
    list.size = {20, 4};
    // Pixel 0 is covered 0.4, pixels 1–9 wholly, pixel 10 0.6; rows 1 and 2 only.
    list.commands.emplace_back(swiftui::FillRect{{0.6, 1, 10, 2}, {0, 0, 0, 1}});
    EXPECT_EQ(coveredPixels(list, 1, Coverage::half), (std::vector<PixelRect>{{1, 1, 10, 2}}));
    EXPECT_EQ(coveredPixels(list, 1, Coverage::any), (std::vector<PixelRect>{{0, 1, 11, 2}}));
}

TEST(CoveredPixels, SeparateRunsInOneBand) {
    DisplayList list;
    list.size = {10, 3};
    list.commands.emplace_back(swiftui::FillRect{{0, 0, 2, 3}, {0, 0, 0, 1}});
    list.commands.emplace_back(swiftui::FillRect{{5, 0, 3, 3}, {0, 0, 0, 1}});
    list.commands.emplace_back(swiftui::FillRect{{0, 2, 1, 1}, {0, 0, 0, 0.4}}); // too faint
    EXPECT_EQ(coveredPixels(list, 1), (std::vector<PixelRect>{{0, 0, 2, 3}, {5, 0, 3, 3}}));
}

TEST(CoveredPixels, NothingForCanvasesThatCannotBePlayed) {
    struct Case {
        const char* name;
        swiftui::Size size;
        double scale;
    };
    for (const Case& c : {Case{"empty", {0, 0}, 1}, Case{"zeroScale", {10, 10}, 0},
                          Case{"nanScale", {10, 10}, std::nan("")}, Case{"huge", {1e9, 10}, 1}}) {
        SCOPED_TRACE(c.name);
        DisplayList list = roundedWidget(c.size.width, c.size.height, 2);
        EXPECT_TRUE(coveredPixels(list, c.scale).empty());
    }
}

} // namespace
} // namespace render
