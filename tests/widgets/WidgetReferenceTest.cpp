// The sample in every widget and size, drawn by the program's gallery and compared with committed
// pictures (ReferencePicture.h says how, and how to rewrite them).
#include "tests/widgets/ProgramRunner.h"
#include "tests/widgets/ReferencePicture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tessaro {
namespace {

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

TEST_P(WidgetReference, MatchesTheCommittedPicture) {
    const std::string name = std::string(GetParam()) + ".png";
    testing::expectMatchesReference(gallery->path() / "out" / name, referenceFolder / name, name);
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
