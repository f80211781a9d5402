// The translations' sources: the template holds every text the code shows through LocalizedStringKey,
// and every catalogue translates every text of the template and is compiled beside the program.
#include "tests/foundation/TemporaryDirectory.h"
#include "tests/languages/PoFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaro::testing {
namespace {

const std::filesystem::path kSource(TESSARO_SOURCE_DIR);
const std::filesystem::path kTemplate = kSource / "po/tessaro-widgets.pot";

std::size_t placeholders(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("@"); at != std::string::npos; at = text.find("@", at + 1)) {
        count += at > 0 && (text[at - 1] == '%' || text[at - 1] == '$') ? 1 : 0;
    }
    return count;
}

TEST(Catalogues, TemplateHoldsEveryLocalisableTextOfTheCode) {
    const testing_support::TemporaryDirectory folder;
    const std::filesystem::path fresh = folder.path() / "fresh.pot";
    const std::string command =
        "bash '" + (kSource / "scripts/update-pot.sh").string() + "' --output '" + fresh.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto fromCode = readPoFile(fresh);
    const auto committed = readPoFile(kTemplate);
    ASSERT_FALSE(fromCode.empty());
    for (const auto& [id, entry] : fromCode) {
        EXPECT_TRUE(committed.count(id))
            << '"' << id << "\" is shown by the code but missing from po/tessaro-widgets.pot; run "
            << "scripts/update-pot.sh and translate it in every catalogue";
    }
    for (const auto& [id, entry] : committed) {
        EXPECT_TRUE(fromCode.count(id))
            << '"' << id << "\" is no longer in the code; run scripts/update-pot.sh";
    }
}

class Catalogue : public ::testing::TestWithParam<std::string> {};

TEST_P(Catalogue, TranslatesEveryTextOfTheTemplate) {
    const auto templateEntries = readPoFile(kTemplate);
    const auto catalogue = readPoFile(kSource / "po" / (GetParam() + ".po"));
    for (const auto& [id, unused] : templateEntries) {
        const auto found = catalogue.find(id);
        ASSERT_NE(found, catalogue.end()) << '"' << id << "\" missing";
        EXPECT_FALSE(found->second.translation.empty()) << '"' << id << "\" untranslated";
        EXPECT_FALSE(found->second.fuzzy) << '"' << id << "\" fuzzy";
        EXPECT_EQ(placeholders(found->second.translation), placeholders(id)) << '"' << id << '"';
    }
}

TEST_P(Catalogue, IsCompiledBesideTheProgram) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TESSARO_BIN_DIR) / "locale" /
                                                 GetParam() / "LC_MESSAGES/tessaro-widgets.mo"));
}

INSTANTIATE_TEST_SUITE_P(Languages, Catalogue, ::testing::ValuesIn(shippedLanguages(kSource)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace tessaro::testing
