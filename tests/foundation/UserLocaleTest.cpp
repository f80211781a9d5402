#include "platform/foundation/UserLocale.h"

#include "platform/foundation/MonthName.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace foundation {
namespace {

struct NameCase {
    const char* name;
    const char* posix;
    const char* icu;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << c.posix;
}

class PosixLocaleName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PosixLocaleName, BecomesIcusIdentifier) {
    EXPECT_EQ(icuLocaleIdentifier(GetParam().posix), GetParam().icu);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PosixLocaleName,
    ::testing::Values(NameCase{"Plain", "de_DE", "de_DE"}, NameCase{"Codeset", "fr_FR.UTF-8", "fr_FR"},
                      NameCase{"LanguageOnly", "ja", "ja"},
                      NameCase{"LatinScript", "sr_RS@latin", "sr_Latn_RS"},
                      NameCase{"LatinScriptAfterCodeset", "sr_RS.UTF-8@latin", "sr_Latn_RS"},
                      NameCase{"CyrillicScript", "uz_UZ.UTF-8@cyrillic", "uz_Cyrl_UZ"},
                      NameCase{"DevanagariScript", "sd_IN@devanagari", "sd_Deva_IN"},
                      NameCase{"ScriptWithoutTerritory", "sr@latin", "sr_Latn"},
                      NameCase{"EuroDropped", "de_DE@euro", "de_DE"},
                      NameCase{"EuroAfterCodeset", "fi_FI.ISO-8859-15@euro", "fi_FI"},
                      NameCase{"ValenciaVariant", "ca_ES.UTF-8@valencia", "ca_ES_VALENCIA"},
                      NameCase{"UnknownModifierDropped", "aa_ER@saaho", "aa_ER"},
                      NameCase{"C", "C", "en_US_POSIX"}, NameCase{"CUtf8", "C.UTF-8", "en_US_POSIX"},
                      NameCase{"Posix", "POSIX", "en_US_POSIX"}, NameCase{"Empty", "", "en_US_POSIX"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// LANGUAGE lists catalogues for gettext; it must not decide how ICU writes dates.
TEST(UserLocale, LanguageListIsNotALocale) {
    const testing_support::ScopedEnvironment all("LC_ALL", nullptr);
    const testing_support::ScopedEnvironment time("LC_TIME", nullptr);
    const testing_support::ScopedEnvironment messages("LC_MESSAGES", nullptr);
    const testing_support::ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
    const testing_support::ScopedEnvironment language("LANGUAGE", "de:ja");
    EXPECT_EQ(userLocaleIdentifier(LocaleCategory::time), "fr_FR");
    EXPECT_EQ(userLocaleIdentifier(LocaleCategory::messages), "fr_FR");
}

TEST(UserLocale, SerbianLatinMonthNamesAreLatin) {
    const testing_support::ScopedEnvironment all("LC_ALL", nullptr);
    const testing_support::ScopedEnvironment time("LC_TIME", nullptr);
    const testing_support::ScopedEnvironment lang("LANG", "sr_RS.UTF-8@latin");
    EXPECT_EQ(monthName("2026-12", userLocaleIdentifier(LocaleCategory::time)), "decembar");
    const testing_support::ScopedEnvironment cyrillic("LC_TIME", "sr_RS.UTF-8");
    EXPECT_EQ(monthName("2026-12", userLocaleIdentifier(LocaleCategory::time)), "децембар");
}

} // namespace
} // namespace foundation
