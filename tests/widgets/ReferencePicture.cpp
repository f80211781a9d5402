#include "tests/widgets/ReferencePicture.h"

#include "tests/render/support/PngImage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace tessaro::testing {

namespace {

constexpr int channelTolerance = 32;
constexpr double shareTolerance = 0.002;

std::size_t differingPixels(const render::testing::DecodedImage& a, const render::testing::DecodedImage& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16, 24}) {
            if (std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)) >
                channelTolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

} // namespace

void expectMatchesReference(const std::filesystem::path& drawn, const std::filesystem::path& reference,
                            const std::filesystem::path& failedAs) {
    ASSERT_TRUE(std::filesystem::exists(drawn)) << drawn;

    const char* update = std::getenv("TESSARO_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(drawn, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "rewrote " << reference;
    }

    const auto expected = render::testing::readPng(reference.string());
    ASSERT_TRUE(expected) << "no reference at " << reference
                          << "; run with TESSARO_UPDATE_REFERENCES=1 and look at it";
    const auto actual = render::testing::readPng(drawn.string());
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    const std::size_t differing = differingPixels(*actual, *expected);
    const double share = double(differing) / double(actual->pixels.size());
    if (share > shareTolerance) {
        const std::filesystem::path failed =
            std::filesystem::path(TESSARO_BIN_DIR) / "widget-failures" / failedAs;
        std::filesystem::create_directories(failed.parent_path());
        std::filesystem::copy_file(drawn, failed, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels (" << share * 100 << "%) differ from " << reference
                      << "; the picture is in " << failed;
    }
}

} // namespace tessaro::testing
