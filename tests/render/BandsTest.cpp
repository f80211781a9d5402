#include "platform/render/Bitmap.h"
#include "platform/render/PangoTextMeasurer.h"
#include "platform/render/Players.h"
#include "platform/render/PngEncoder.h"
#include "tests/render/support/PaddedImage.h"
#include "tests/render/support/PngImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace render {
namespace {

using swiftui::Color;
using swiftui::DisplayList;
using swiftui::Rect;
using testing::DecodedImage;
using testing::decodePng;

constexpr Color kGround{0.11, 0.12, 0.14, 1};
constexpr Color kText{0.95, 0.95, 0.97, 1};
constexpr Color kTint{0.2, 0.5, 0.95, 1};

swiftui::TextRun text(swiftui::Point origin, std::string value, double size) {
    const swiftui::TextStyle style{swiftui::Font::system(size), 0, false, kText};
    const swiftui::Size measured =
        PangoTextMeasurer().measure(value, style, std::numeric_limits<double>::infinity(), 1).size;
    return {{origin.x, origin.y, measured.width, measured.height}, std::move(value), style, std::nullopt};
}

// Shaped like a widget: a clipped rounded card (transparent corners), lines of text whose glyphs
// straddle band edges, a bar. `opaqueGround` lays an opaque rectangle under everything.
DisplayList card(bool opaqueGround) {
    DisplayList list{{151, 77.5}, {}};
    if (opaqueGround) {
        list.commands.emplace_back(std::in_place_type<swiftui::FillRect>, Rect{0, 0, 151, 77.5}, kTint);
    }
    list.commands.emplace_back(std::in_place_type<swiftui::PushClip>, Rect{0, 0, 151, 77.5}, 18.0);
    list.commands.emplace_back(std::in_place_type<swiftui::FillRoundedRect>, Rect{0.5, 0.25, 150, 77}, 18.0,
                               kGround);
    list.commands.emplace_back(text({12.3, 9.7}, "This month · Ägypten", 13));
    list.commands.emplace_back(text({12, 27.1}, "$1,234.56", 30));
    list.commands.emplace_back(std::in_place_type<swiftui::ProgressBar>, Rect{12, 64.2, 127, 5}, 0.42, kTint,
                               Color{1, 1, 1, 0.15}, false);
    list.commands.emplace_back(std::in_place_type<swiftui::PopClip>);
    return list;
}

std::vector<std::uint32_t> pixelsOf(const Bitmap& bitmap) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            pixels.push_back(bitmap.pixel(x, y));
        }
    }
    return pixels;
}

// Bands of any height, at whole and fractional scales, stitched together are the image painted whole:
// every edge and glyph falls on the same pixels when the band is moved up by whole pixels. Only where
// a slanted edge (a rounded corner) is cut at a band's top or bottom may Cairo's rasterizer shade its
// pixel one step (of 255) differently.
TEST(Bands, StitchedTogetherAreTheWholeImage) {
    for (const double scale : {1.0, 1.5, 2.0, 3.0}) {
        for (const int rows : {1, 7, 64}) {
            const DisplayList list = card(false);
            std::string problem;
            const std::optional<Bitmap> whole = Bitmap::painted(list, scale, problem);
            ASSERT_TRUE(whole) << problem;
            std::vector<std::uint32_t> stitched;
            for (int first = 0; first < whole->height(); first += rows) {
                const std::optional<Bitmap> band =
                    Bitmap::paintedBand(list, scale, first, std::min(rows, whole->height() - first), problem);
                ASSERT_TRUE(band) << problem;
                ASSERT_EQ(band->width(), whole->width());
                const std::vector<std::uint32_t> pixels = pixelsOf(*band);
                stitched.insert(stitched.end(), pixels.begin(), pixels.end());
            }
            const std::vector<std::uint32_t> expected = pixelsOf(*whole);
            ASSERT_EQ(stitched.size(), expected.size());
            int apart = 0;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                for (int shift = 0; shift < 32; shift += 8) {
                    apart = std::max(apart, std::abs(static_cast<int>((stitched[i] >> shift) & 0xFF) -
                                                     static_cast<int>((expected[i] >> shift) & 0xFF)));
                }
            }
            EXPECT_LE(apart, 1) << "scale " << scale << ", bands of " << rows << " rows";
        }
    }
}

TEST(Bands, RefuseRowsOutsideTheImage) {
    const DisplayList list = card(false); // 155 rows at scale 2
    std::string problem;
    EXPECT_TRUE(Bitmap::paintedBand(list, 2, 150, 5, problem));
    for (const auto& [first, rows] : std::vector<std::pair<int, int>>{{-1, 5}, {151, 5}, {0, 0}, {0, -3}}) {
        problem.clear();
        EXPECT_FALSE(Bitmap::paintedBand(list, 2, first, rows, problem)) << first << " + " << rows;
        EXPECT_FALSE(problem.empty());
    }
}

// One bitmap carrying every band of an image, as the PNG player uses it: whatever an earlier band left
// in it, each band comes out as the band painted on fresh memory, the last one cut short included.
TEST(Bands, ABitmapPaintedOverAgainIsTheBandPaintedFresh) {
    const DisplayList list = card(false); // 155 rows at scale 2
    std::string problem;
    const int rows = 64;
    std::optional<Bitmap> band = Bitmap::blank(302, rows);
    ASSERT_TRUE(band);
    for (int first = 0; first < 155; first += rows) {
        const int height = std::min(rows, 155 - first);
        ASSERT_TRUE(band->setHeight(height));
        ASSERT_TRUE(band->paintBand(list, 2, first, problem)) << problem;
        const std::optional<Bitmap> fresh = Bitmap::paintedBand(list, 2, first, height, problem);
        ASSERT_TRUE(fresh) << problem;
        EXPECT_EQ(pixelsOf(*band), pixelsOf(*fresh)) << "rows from " << first;
    }
}

TEST(Bands, ABandBitmapKeepsToItsMemoryAndTheImagesWidth) {
    const DisplayList list = card(false); // 302 × 155 pixels at scale 2
    std::optional<Bitmap> band = Bitmap::blank(302, 10);
    ASSERT_TRUE(band);
    for (const int height : {0, -1, 11}) {
        EXPECT_FALSE(band->setHeight(height)) << height;
        EXPECT_EQ(band->height(), 10);
    }
    EXPECT_TRUE(band->setHeight(4));
    EXPECT_TRUE(band->setHeight(10)) << "back up to the height it was made with";
    std::string problem;
    EXPECT_FALSE(band->paintBand(list, 2, 150, problem)) << "rows 150 to 160 of 155";
    EXPECT_FALSE(problem.empty());
    problem.clear();
    std::optional<Bitmap> narrow = Bitmap::blank(301, 10);
    ASSERT_TRUE(narrow);
    EXPECT_FALSE(narrow->paintBand(list, 2, 0, problem));
    EXPECT_FALSE(problem.empty());
}

using Image = testing::PaddedImage;

Image noise(bool opaque) {
    Image image(301, 197); // several 64 kB batches of scanlines
    std::mt19937 random(11);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t alpha = opaque ? 255 : random() % 256;
            const std::uint32_t grey = alpha == 0 ? 0 : random() % (alpha + 1);
            image.set(x, y, alpha << 24 | grey << 16 | grey << 8 | grey);
        }
    }
    return image;
}

// Fed in uneven bands (a single row, a batch's worth and more, the rest), the encoder writes what it
// writes for the image whole, in the colour type it was told.
TEST(PngBandEncoder, BandsDecodeToTheImageEncodedWhole) {
    for (const bool opaque : {true, false}) {
        const Image image = noise(opaque);
        PngBandEncoder encoder(image.width, image.height, opaque);
        int first = 0;
        for (const int rows : {1, 120, 2, 74}) {
            ASSERT_TRUE(encoder.add(image.rows(first, rows))) << first;
            first += rows;
        }
        const std::optional<Bytes> banded = std::move(encoder).finish();
        const std::optional<Bytes> whole = encodePng(image.rows(0, image.height));
        ASSERT_TRUE(banded);
        ASSERT_TRUE(whole);
        EXPECT_EQ(banded->at(25), opaque ? 2 : 6); // IHDR's colour type
        const std::optional<DecodedImage> a = decodePng(*banded);
        const std::optional<DecodedImage> b = decodePng(*whole);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pixels, b->pixels);
    }
}

struct Misfit {
    const char* name;
    std::function<bool(PngBandEncoder&, const Image&)> feed; // false once a band is refused
};

// What does not fit the image is refused, and the encoder gives no file after: a band of another
// width, rows past the end, a translucent row in an image said to be opaque, too few rows.
TEST(PngBandEncoder, RefusesWhatDoesNotFitTheImage) {
    const Image translucent = noise(false);
    const Image narrower(300, 197);
    const std::vector<Misfit> misfits{
        {"OtherWidth", [&](PngBandEncoder& e, const Image&) { return e.add(narrower.rows(0, 10)); }},
        {"PastTheEnd",
         [](PngBandEncoder& e, const Image& i) { return e.add(i.rows(0, 190)) && e.add(i.rows(0, 8)); }},
        {"TranslucentInOpaque",
         [&](PngBandEncoder& e, const Image&) { return e.add(translucent.rows(0, 4)); }},
        {"TooFewRows", [](PngBandEncoder& e, const Image& i) { return e.add(i.rows(0, 196)) && false; }},
    };
    const Image image = noise(true);
    for (const Misfit& misfit : misfits) {
        PngBandEncoder encoder(image.width, image.height, true);
        EXPECT_FALSE(misfit.feed(encoder, image)) << misfit.name;
        EXPECT_FALSE(std::move(encoder).finish()) << misfit.name;
    }
    PngBandEncoder empty(0, 5, false);
    EXPECT_FALSE(empty.add(image.rows(0, 1)));
    EXPECT_FALSE(std::move(empty).finish());
}

std::string temporaryPng(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("tessaro-bands-") + name + ".png"))
        .string();
}

// Written band by band with something drawn over each band: the pixels of the whole image painted and
// drawn over alike; RGB when every band is opaque, RGBA otherwise, even when the first bands are
// opaque and the image must be started again.
TEST(Bands, WrittenWithWhatIsDrawnOverThem) {
    struct Case {
        const char* name;
        DisplayList list;
        int colourType;
    };
    DisplayList opaqueTop = card(true);
    opaqueTop.size.height = 90; // the rows below the ground are clear
    for (const Case& c : {Case{"Opaque", card(true), 2}, Case{"TransparentCorners", card(false), 6},
                          Case{"TransparentAtTheBottomOnly", opaqueTop, 6}}) {
        std::string problem;
        std::optional<Bitmap> mark = Bitmap::painted(card(true), 0.25, problem);
        ASSERT_TRUE(mark) << problem;
        std::optional<Bitmap> whole = Bitmap::painted(c.list, 2, problem);
        ASSERT_TRUE(whole) << problem;
        whole->drawReduced(*mark, 1, 40, 30);
        const std::optional<Bytes> wholePng = std::move(*whole).takePng();
        ASSERT_TRUE(wholePng);
        const std::optional<DecodedImage> expected = decodePng(*wholePng);
        ASSERT_TRUE(expected);

        const std::string path = temporaryPng(c.name);
        const WriteResult written = writePngInBands(
            c.list, 2, 16, [&](Bitmap& band, int firstRow) { band.drawReduced(*mark, 1, 40, 30 - firstRow); },
            path);
        ASSERT_TRUE(written.ok()) << written.error();
        std::ifstream file(path, std::ios::binary);
        const Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        ASSERT_GT(png.size(), std::size_t{25}) << c.name;
        EXPECT_EQ(png[25], c.colourType) << c.name;
        const std::optional<DecodedImage> decoded = decodePng(png);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->width, expected->width);
        EXPECT_EQ(decoded->pixels, expected->pixels) << c.name;
    }
}

} // namespace
} // namespace render
