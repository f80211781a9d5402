// The sample in every widget and size, drawn by the program's gallery and compared with committed
// pictures. A pixel differs when a channel moves by more than `channelTolerance`; a picture fails when
// more than `shareTolerance` of its pixels differ: a font-library patch release shading an edge
// differently passes, a wrong colour, weight, size or position does not. TESSARO_UPDATE_REFERENCES=1
// rewrites the references instead; look at every one before committing it.
#include "tests/render/support/PngImage.h"
#include "tests/widgets/ProgramRunner.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tessaro {
namespace {

constexpr int channelTolerance = 32;
constexpr double shareTolerance = 0.002;

const std::filesystem::path referenceFolder =
    std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/widgets/reference";

// One gallery run serves every picture: no shared file, so the gallery shows the sample, and a fixed
// clock, so its footer reads the same every time.
class WidgetReference : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        gallery = std::make_unique<testing_support::TemporaryDirectory>();
        const testing_support::ScopedEnvironment xdg("XDG_DATA_HOME", gallery->path().c_str());
        const testing_support::ScopedEnvironment locale("LC_ALL", "C");
        const std::string command = testing::quoted(testing::programPath()) + " gallery -o " +
                                    testing::quoted((gallery->path() / "out").string()) + " " +
                                    testing::kNow + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { gallery.reset(); }

    static std::unique_ptr<testing_support::TemporaryDirectory> gallery;
};

std::unique_ptr<testing_support::TemporaryDirectory> WidgetReference::gallery;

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

TEST_P(WidgetReference, MatchesTheCommittedPicture) {
    const std::string name = std::string(GetParam()) + ".png";
    const std::filesystem::path drawn = gallery->path() / "out" / name;
    const std::filesystem::path reference = referenceFolder / name;
    ASSERT_TRUE(std::filesystem::exists(drawn)) << drawn;

    const char* update = std::getenv("TESSARO_UPDATE_REFERENCES");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(referenceFolder);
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
        const std::filesystem::path failed = std::filesystem::path(TESSARO_BIN_DIR) / "widget-failures";
        std::filesystem::create_directories(failed);
        std::filesystem::copy_file(drawn, failed / name, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels (" << share * 100 << "%) differ from " << reference
                      << "; the picture is in " << failed / name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sample, WidgetReference,
                         ::testing::Values("TessaroTotal-systemSmall", "TessaroTotal-systemMedium",
                                           "TessaroCategories-systemMedium", "TessaroSources-systemMedium",
                                           "TessaroSources-systemLarge"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

} // namespace
} // namespace tessaro
