// The sample drawn by the program's gallery in German, Japanese and Arabic (mirrored), compared with
// committed pictures the way WidgetReferenceTest compares the English ones. TESSARO_UPDATE_REFERENCES=1
// rewrites them; look at every one before committing it.
#include "tests/widgets/ProgramRunner.h"
#include "tests/widgets/ReferencePicture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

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
    testing::expectMatchesReference(galleryIn(picture) / name, referenceFolder / picture.language / name,
                                    std::filesystem::path(picture.language) / name);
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
