// The sample drawn by the program's gallery in German, Japanese and Arabic (mirrored), compared with
// committed pictures the way WidgetReferenceTest compares the English ones. TESSARO_UPDATE_REFERENCES=1
// rewrites them; look at every one before committing it.
#include "tests/render/support/PngImage.h"
#include "tests/widgets/ProgramRunner.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

constexpr int channelTolerance = 32;
constexpr double shareTolerance = 0.002;

const std::filesystem::path referenceFolder =
    std::filesystem::path(TESSARO_SOURCE_DIR) / "tests/widgets/reference";

struct Picture {
    const char* language; // the reference folder's name
    const char* lang;     // LANG for the run
    const char* widget;
};

class LanguageReference : public ::testing::TestWithParam<Picture> {
protected:
    static void SetUpTestSuite() { folder = std::make_unique<testing_support::TemporaryDirectory>(); }
    static void TearDownTestSuite() { folder.reset(); }

    // One gallery run a language serves its pictures: no shared file, a fixed clock.
    static std::filesystem::path galleryIn(const Picture& picture) {
        const std::filesystem::path out = folder->path() / picture.language;
        if (!std::filesystem::exists(out)) {
            const testing_support::ScopedEnvironment xdg("XDG_DATA_HOME", folder->path().c_str());
            const testing_support::ScopedEnvironment all("LC_ALL", nullptr);
            const testing_support::ScopedEnvironment messages("LC_MESSAGES", nullptr);
            const testing_support::ScopedEnvironment time("LC_TIME", nullptr);
            const testing_support::ScopedEnvironment language("LANGUAGE", nullptr);
            const testing_support::ScopedEnvironment lang("LANG", picture.lang);
            const std::string command = testing::quoted(testing::programPath()) + " gallery -o " +
                                        testing::quoted(out.string()) + " " + testing::kNow + " >/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        return out;
    }

    static std::unique_ptr<testing_support::TemporaryDirectory> folder;
};

std::unique_ptr<testing_support::TemporaryDirectory> LanguageReference::folder;

TEST_P(LanguageReference, MatchesTheCommittedPicture) {
    const Picture& picture = GetParam();
    const std::string name = std::string(picture.widget) + ".png";
    const std::filesystem::path drawn = galleryIn(picture) / name;
    const std::filesystem::path reference = referenceFolder / picture.language / name;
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
    std::size_t differing = 0;
    for (std::size_t i = 0; i < actual->pixels.size(); ++i) {
        for (int shift : {0, 8, 16, 24}) {
            if (std::abs(int((actual->pixels[i] >> shift) & 0xFF) -
                         int((expected->pixels[i] >> shift) & 0xFF)) > channelTolerance) {
                ++differing;
                break;
            }
        }
    }
    const double share = double(differing) / double(actual->pixels.size());
    if (share > shareTolerance) {
        const std::filesystem::path failed =
            std::filesystem::path(TESSARO_BIN_DIR) / "widget-failures" / picture.language;
        std::filesystem::create_directories(failed);
        std::filesystem::copy_file(drawn, failed / name, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << differing << " pixels (" << share * 100 << "%) differ from " << reference
                      << "; the picture is in " << failed / name;
    }
}

// Medium Total, medium Categories and large Sources in each language.
std::vector<Picture> pictures() {
    const std::pair<const char*, const char*> languages[] = {
        {"de", "de_DE.UTF-8"}, {"ja", "ja_JP.UTF-8"}, {"ar", "ar_EG.UTF-8"}};
    std::vector<Picture> all;
    for (const auto& [language, lang] : languages) {
        for (const char* widget :
             {"TessaroTotal-systemMedium", "TessaroCategories-systemMedium", "TessaroSources-systemLarge"}) {
            all.push_back({language, lang, widget});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Sample, LanguageReference, ::testing::ValuesIn(pictures()), [](const auto& info) {
    std::string name = std::string(info.param.language) + "_" + info.param.widget;
    name.erase(name.find('-'), 1);
    return name;
});

} // namespace
} // namespace tessaro
