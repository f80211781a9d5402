#include "platform/render/Bitmap.h"

#include "tests/render/support/PngImage.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>

namespace render {
namespace {

using testing::opaque;

constexpr swiftui::Color kWhite{1, 1, 1, 1};
constexpr swiftui::Color kRed{1, 0, 0, 1};

// A bitmap of `width` × `height` pixels with the given rectangles filled, at one pixel a point.
Bitmap paintedRects(double width, double height, std::vector<swiftui::FillRect> rects) {
    swiftui::DisplayList list;
    list.size = {width, height};
    for (swiftui::FillRect& rect : rects) {
        list.commands.emplace_back(std::move(rect));
    }
    std::string problem;
    std::optional<Bitmap> bitmap = Bitmap::painted(list, 1, problem);
    EXPECT_TRUE(bitmap) << problem;
    return std::move(*bitmap);
}

struct ReductionCase {
    std::string name;
    Bitmap (*source)();
    int factor;
    std::pair<int, int> origin;
    bool blackBackground;                                  // else the target starts clear
    std::map<std::pair<int, int>, std::uint32_t> expected; // target pixels; every other one is unchanged
};

// Named in test output by its name rather than a dump of its bytes.
void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.name;
}

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, AveragesEachBlockAndDrawsItOver) {
    const ReductionCase& c = GetParam();
    Bitmap target =
        c.blackBackground ? paintedRects(4, 4, {{{0, 0, 4, 4}, {0, 0, 0, 1}}}) : *Bitmap::blank(4, 4);
    const std::uint32_t untouched = c.blackBackground ? opaque(0x000000) : 0;
    target.drawReduced(c.source(), c.factor, c.origin.first, c.origin.second);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const auto expected = c.expected.find({x, y});
            EXPECT_EQ(target.pixel(x, y), expected != c.expected.end() ? expected->second : untouched)
                << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bitmap, Reduction,
    ::testing::Values(
        ReductionCase{"FlatColourStaysExact",
                      [] {
                          return paintedRects(4, 2, {{{0, 0, 4, 2}, kRed}});
                      },
                      2,
                      {1, 1},
                      false,
                      {{{1, 1}, opaque(0xFF0000)}, {{2, 1}, opaque(0xFF0000)}}},
        // Half of the block covered: half as opaque, the colour premultiplied with it.
        ReductionCase{"HalfCoveredBlockIsHalfOpaque",
                      [] {
                          return paintedRects(2, 2, {{{0, 0, 1, 2}, kWhite}});
                      },
                      2,
                      {0, 0},
                      false,
                      {{{0, 0}, 0x80808080u}}},
        ReductionCase{"TranslucentDrawsOverWhatIsThere",
                      [] {
                          return paintedRects(2, 2, {{{0, 0, 1, 2}, kWhite}});
                      },
                      2,
                      {3, 3},
                      true,
                      {{{3, 3}, opaque(0x808080)}}},
        // A 3 × 3 source gives 2 × 2 pixels; the blocks past its edge count as clear.
        ReductionCase{
            "BlocksPastTheEdgeCountAsClear",
            [] {
                return paintedRects(3, 3, {{{0, 0, 3, 3}, kWhite}});
            },
            2,
            {0, 0},
            false,
            {{{0, 0}, 0xFFFFFFFFu}, {{1, 0}, 0x80808080u}, {{0, 1}, 0x80808080u}, {{1, 1}, 0x40404040u}}},
        ReductionCase{"OtherFactorsAverageTheirBlocks",
                      [] {
                          return paintedRects(3, 3, {{{0, 0, 3, 1}, kWhite}});
                      },
                      3,
                      {2, 0},
                      false,
                      {{{2, 0}, 0x55555555u}}},
        // Factor 1 draws the pixels as they are, over what is there: opaque, half, and clear.
        ReductionCase{"FactorOneDrawsEachPixelOver",
                      [] {
                          return paintedRects(3, 1, {{{0, 0, 1, 1}, kWhite}, {{1, 0, 1, 1}, {1, 1, 1, 0.5}}});
                      },
                      1,
                      {1, 2},
                      true,
                      {{{1, 2}, opaque(0xFFFFFF)}, {{2, 2}, opaque(0x808080)}}},
        ReductionCase{"WhatFallsOutsideIsCut",
                      [] {
                          return paintedRects(8, 8, {{{0, 0, 8, 8}, kRed}});
                      },
                      2,
                      {-2, 2},
                      false,
                      {{{0, 2}, opaque(0xFF0000)},
                       {{1, 2}, opaque(0xFF0000)},
                       {{0, 3}, opaque(0xFF0000)},
                       {{1, 3}, opaque(0xFF0000)}}},
        ReductionCase{"EntirelyOutsideDrawsNothing",
                      [] {
                          return paintedRects(8, 8, {{{0, 0, 8, 8}, kRed}});
                      },
                      2,
                      {4, -4},
                      true,
                      {}},
        ReductionCase{"FactorZeroDrawsNothing",
                      [] {
                          return paintedRects(2, 2, {{{0, 0, 2, 2}, kRed}});
                      },
                      0,
                      {0, 0},
                      false,
                      {}},
        ReductionCase{"FactorAboveSixteenDrawsNothing",
                      [] {
                          return paintedRects(2, 2, {{{0, 0, 2, 2}, kRed}});
                      },
                      17,
                      {0, 0},
                      false,
                      {}}),
    [](const ::testing::TestParamInfo<ReductionCase>& info) { return info.param.name; });

TEST(Bitmap, BlankRefusesUnusableSides) {
    EXPECT_TRUE(Bitmap::blank(1, 1));
    EXPECT_FALSE(Bitmap::blank(0, 5));
    EXPECT_FALSE(Bitmap::blank(5, -1));
    EXPECT_FALSE(Bitmap::blank(16385, 1));
}

// A bitmap encodes exactly what was painted on it, and only once: encoding spends its pixels.
TEST(Bitmap, EncodesThePixelsItHolds) {
    Bitmap bitmap = paintedRects(3, 2, {{{0, 0, 3, 1}, kRed}});
    const std::optional<Bytes> png = std::move(bitmap).takePng();
    ASSERT_TRUE(png);
    const std::optional<testing::DecodedImage> decoded = testing::decodePng(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at(2, 0), opaque(0xFF0000));
    EXPECT_EQ(decoded->at(2, 1), 0u);
    EXPECT_FALSE(std::move(bitmap).takePng());
}

} // namespace
} // namespace render
