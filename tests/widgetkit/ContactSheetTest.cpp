#include "platform/widgetkit/host/ContactSheet.h"

#include "tests/swiftui/FakeTextMeasurer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <variant>

namespace widgetkit::host {
namespace {

const std::vector<SheetTile> kTiles = {
    {"Monthly total", "systemSmall", {170, 170}},
    {"Monthly total", "systemMedium", {364, 170}},
    {"By category", "systemMedium", {364, 170}},
    {"Top sources", "systemLarge", {364, 382}},
};

bool inside(const swiftui::Rect& inner, const swiftui::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlap(const swiftui::Rect& a, const swiftui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each widget is later copied onto the sheet pixel for pixel, so where it goes must be whole points,
// inside the sheet, clear of the others and of every label.
TEST(ContactSheet, PlacesEveryTileOnWholePointsWithoutOverlap) {
    const ContactSheet sheet = contactSheet(kTiles, swiftui::testing::FakeTextMeasurer());
    ASSERT_EQ(sheet.origins.size(), kTiles.size());
    const swiftui::Rect whole{0, 0, sheet.labels.size.width, sheet.labels.size.height};
    EXPECT_EQ(whole.width, std::round(whole.width));
    EXPECT_EQ(whole.height, std::round(whole.height));

    std::vector<swiftui::Rect> tiles;
    for (std::size_t i = 0; i < kTiles.size(); ++i) {
        const swiftui::Point origin = sheet.origins[i];
        EXPECT_EQ(origin.x, std::round(origin.x)) << i;
        EXPECT_EQ(origin.y, std::round(origin.y)) << i;
        tiles.push_back({origin.x, origin.y, kTiles[i].size.width, kTiles[i].size.height});
        EXPECT_TRUE(inside(tiles.back(), whole)) << i;
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            EXPECT_FALSE(overlap(tiles[i], tiles[j])) << i << " and " << j;
        }
    }
    // One widget's sizes share a row; the next widget starts a row below.
    EXPECT_EQ(sheet.origins[0].y, sheet.origins[1].y);
    EXPECT_LT(sheet.origins[0].x, sheet.origins[1].x);
    EXPECT_GT(sheet.origins[2].y, sheet.origins[1].y + 170);
    EXPECT_GT(sheet.origins[3].y, sheet.origins[2].y + 170);

    int labels = 0;
    for (const swiftui::DisplayCommand& command : sheet.labels.commands) {
        if (const auto* text = std::get_if<swiftui::TextRun>(&command)) {
            ++labels;
            EXPECT_TRUE(inside(text->frame, whole)) << text->text;
            for (const swiftui::Rect& tile : tiles) {
                EXPECT_FALSE(overlap(text->frame, tile)) << text->text;
            }
        }
    }
    EXPECT_EQ(labels, 2 * static_cast<int>(kTiles.size())); // a title and a caption each
}

} // namespace
} // namespace widgetkit::host
