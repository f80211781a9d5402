#include "platform/render/PngEncoder.h"

#include "tests/render/support/PaddedImage.h"
#include "tests/render/support/PngImage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace render {
namespace {

using testing::DecodedImage;
using testing::decodePng;

using Image = testing::PaddedImage;

// A premultiplied pixel from straight components.
std::uint32_t premultiplied(unsigned alpha, unsigned red, unsigned green, unsigned blue) {
    const auto times = [alpha](unsigned c) { return (c * alpha + 127) / 255; };
    return alpha << 24 | times(red) << 16 | times(green) << 8 | times(blue);
}

unsigned char colourType(const Bytes& png) {
    return png.at(25); // signature (8), IHDR length and type (8), width, height (8), bit depth (1)
}

TEST(PngEncoder, OpaqueImagesRoundTripExactlyAsRgb) {
    Image image(37, 23); // odd sizes catch row and stride mistakes
    std::mt19937 random(7);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = 0xFF000000u | (random() & 0xFFFFFFu);
            image.set(x, y, pixel);
            expected.push_back(pixel);
        }
    }
    const std::optional<Bytes> png = encodePng(image.view());
    ASSERT_TRUE(png);
    EXPECT_EQ(colourType(*png), 2);
    const std::optional<DecodedImage> decoded = decodePng(*png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 37);
    ASSERT_EQ(decoded->height, 23);
    EXPECT_EQ(decoded->pixels, expected);
}

TEST(PngEncoder, TranslucentImagesKeepAlphaAndColour) {
    Image image(16, 16);
    std::mt19937 random(11);
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Corners of the range as well as random values: fully clear, faint, nearly opaque, opaque.
            const unsigned alphas[] = {0, 1, 2, 128, 254, 255};
            const unsigned alpha = (x + y) % 3 == 0 ? alphas[(x + y) % 6] : random() % 256;
            const std::uint32_t pixel = premultiplied(alpha, random() % 256, random() % 256, random() % 256);
            image.set(x, y, pixel);
            expected.push_back(pixel);
        }
    }
    const std::optional<Bytes> png = encodePng(image.view());
    ASSERT_TRUE(png);
    EXPECT_EQ(colourType(*png), 6);
    const std::optional<DecodedImage> decoded = decodePng(*png);
    ASSERT_TRUE(decoded);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::uint32_t got = decoded->pixels[i];
        ASSERT_EQ(got >> 24, expected[i] >> 24) << "alpha of pixel " << i;
        for (int shift : {0, 8, 16}) {
            // Taking colour out of premultiplication and back can move a component by one step.
            const int difference = int((got >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF);
            ASSERT_LE(std::abs(difference), 1) << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(PngEncoder, LargeFlatImageIsSmall) {
    // A widget-sized image spans many deflate calls; a flat one must compress to almost nothing.
    Image image(728, 340);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.set(x, y, testing::opaque(y < 170 ? 0x141414 : 0xC8FF3C));
        }
    }
    const std::optional<Bytes> png = encodePng(image.view());
    ASSERT_TRUE(png);
    EXPECT_LT(png->size(), 10'000u);
    const std::optional<DecodedImage> decoded = decodePng(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at(700, 10), testing::opaque(0x141414));
    EXPECT_EQ(decoded->at(3, 339), testing::opaque(0xC8FF3C));
}

TEST(PngEncoder, RefusesMalformedImages) {
    const unsigned char pixel[4] = {};
    struct Case {
        const char* name;
        PremultipliedArgbImage image;
    };
    const Case cases[] = {
        {"no data", {nullptr, 1, 1, 4}},
        {"no width", {pixel, 0, 1, 4}},
        {"no height", {pixel, 1, 0, 4}},
        {"negative size", {pixel, -1, -1, 4}},
        {"stride shorter than a row", {pixel, 2, 1, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(encodePng(c.image)) << c.name;
    }
}

} // namespace
} // namespace render

namespace render {
namespace {

// The scanlines are compressed a batch at a time into a growing buffer: noise, which does not compress,
// over several batches (the last one short) must come back exactly.
TEST(PngEncoder, NoiseOverManyBatchesRoundTripsExactly) {
    Image image(301, 197);
    std::mt19937 random(7);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.set(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
        }
    }
    const std::optional<Bytes> png = encodePng(image.view());
    ASSERT_TRUE(png);
    EXPECT_GT(png->size(), std::size_t{301 * 197 * 3}); // noise: the compressed data outgrew every guess
    const std::optional<DecodedImage> decoded = decodePng(*png);
    ASSERT_TRUE(decoded);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t expected;
            std::memcpy(&expected, image.data.data() + static_cast<std::size_t>(y * image.stride + x * 4), 4);
            ASSERT_EQ(decoded->at(x, y), expected) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace render
