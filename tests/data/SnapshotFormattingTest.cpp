#include "data/Snapshot.h"
#include "tests/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using testing_support::ScopedEnvironment;

Snapshot withCurrencyAndMonth(std::string currency, std::string month) {
    return Snapshot({}, std::move(currency), std::move(month), 0, 0, 0, std::nullopt, false, {}, {}, {});
}

TEST(SnapshotMoney, WholeUnitsByDefaultCentsOnRequest) {
    struct Case {
        const char* code;
        double amount;
        Cents cents;
        const char* expected;
    };
    const Case cases[] = {
        {"USD", 2597.26, Cents::off, "$2,597"},
        {"USD", 2597.26, Cents::on, "$2,597.26"},
        {"USD", 3097, Cents::off, "$3,097"},
        {"USD", 3097, Cents::on, "$3,097.00"},
        {"USD", 39.94, Cents::off, "$40"},
        {"USD", 0, Cents::off, "$0"},
        {"USD", -2597.26, Cents::on, "-$2,597.26"},
        {"USD", 2.5, Cents::off, "$2"},
        {"USD", 3.5, Cents::off, "$4"},
        {"USD", 0.5, Cents::off, "$0"},
        {"USD", 1.5, Cents::off, "$2"},
        {"USD", -0.4, Cents::off, "-$0"},
        {"EUR", 874, Cents::off, "€874"},
        {"ABC", 12, Cents::off, "ABC\u00a012"},
        {"ABCD", 12, Cents::off, "¤12"},
        {"", 12, Cents::on, "¤12.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withCurrencyAndMonth(c.code, "2026-10").money(c.amount, c.cents), c.expected)
            << c.code << " " << c.amount;
    }
    EXPECT_EQ(withCurrencyAndMonth("USD", "").money(2597.26), "$2,597");
}

TEST(SnapshotMoney, IgnoresTheUsersLocale) {
    const ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    const ScopedEnvironment numeric("LC_NUMERIC", "de_DE.UTF-8");
    const ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(withCurrencyAndMonth("USD", "2026-10").money(2597.26, Cents::on), "$2,597.26");
}

TEST(SnapshotMonthName, FollowsTheTimeLocaleThePosixWay) {
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"LANG alone", nullptr, nullptr, "fr_FR.UTF-8", "octobre"},
        {"LC_TIME over LANG", nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "Oktober"},
        {"LC_ALL over LC_TIME", "ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "октября"},
        {"empty LC_ALL counts as unset", "", "de_DE.UTF-8", "fr_FR.UTF-8", "Oktober"},
        {"empty LC_TIME counts as unset", nullptr, "", "fr_FR.UTF-8", "octobre"},
        {"C is English", "C", nullptr, "fr_FR.UTF-8", "October"},
        {"POSIX is English", nullptr, "POSIX", "fr_FR.UTF-8", "October"},
        {"C.UTF-8 is English", nullptr, "C.UTF-8", "fr_FR.UTF-8", "October"},
        {"nothing set is English", nullptr, nullptr, nullptr, "October"},
        {"modifier dropped", nullptr, nullptr, "de_DE.UTF-8@euro", "Oktober"},
        {"unknown language is English", nullptr, "xx_YY.UTF-8", "de_DE.UTF-8", "October"},
    };
    const ScopedEnvironment messages("LC_MESSAGES", "ja_JP.UTF-8"); // not the month's category
    for (const Case& c : cases) {
        const ScopedEnvironment all("LC_ALL", c.lcAll);
        const ScopedEnvironment time("LC_TIME", c.lcTime);
        const ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(withCurrencyAndMonth("USD", "2026-10").monthName(), c.expected) << c.name;
    }
}

TEST(SnapshotMonthName, NoNameForAMonthThatDoesNotMatch) {
    const ScopedEnvironment all("LC_ALL", "C");
    for (const char* month : {"", "2026-13", "2026-00", "10/2026", "2026-1", "2026-10-05", " 2026-10"}) {
        EXPECT_EQ(withCurrencyAndMonth("USD", month).monthName(), "") << month;
    }
}

} // namespace
} // namespace tessaro
