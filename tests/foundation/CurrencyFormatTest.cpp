#include "platform/foundation/CurrencyFormat.h"

#include "tests/foundation/TemporaryDirectory.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace foundation {
namespace {

struct Case {
    const char* code;
    double amount;
    int digits;
    const char* expected;
};

void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(formatCurrency(c.amount, c.code, c.digits, "en_US"), c.expected)
            << c.code << " " << c.amount << " " << c.digits;
    }
}

TEST(CurrencyFormat, EnglishUnitedStatesConventions) {
    expectAll({
        {"USD", 2597.26, 0, "$2,597"},
        {"USD", 2597.26, 2, "$2,597.26"},
        {"USD", 3097, 2, "$3,097.00"},
        {"USD", 39.94, 0, "$40"},
        {"USD", 0, 0, "$0"},
        {"USD", -2597.26, 2, "-$2,597.26"},
        {"USD", 1234567.891, 2, "$1,234,567.89"},
        {"EUR", 874, 0, "€874"},
        {"GBP", 12.5, 2, "£12.50"},
        {"JPY", 1234, 0, "¥1,234"},
        {"CHF", 874, 0, "CHF\u00a0874"},
    });
}

TEST(CurrencyFormat, HalfwayGoesToTheEvenNeighbour) {
    expectAll({
        {"USD", 0.5, 0, "$0"},
        {"USD", 1.5, 0, "$2"},
        {"USD", 2.5, 0, "$2"},
        {"USD", 3.5, 0, "$4"},
        {"USD", -2.5, 0, "-$2"},
        {"USD", 0.125, 2, "$0.12"},
    });
}

// A negative amount keeps its minus even when it rounds to zero, as the en_US currency format writes
// it; a zero, negative zero included, has none.
TEST(CurrencyFormat, EveryNegativeAmountCarriesAMinus) {
    expectAll({
        {"USD", -0.4, 0, "-$0"},
        {"USD", -0.5, 0, "-$0"},
        {"USD", -0.0, 2, "$0.00"},
        {"USD", -0.0, 0, "$0"},
        {"USD", -0.004, 2, "-$0.00"},
        {"USD", -0.6, 0, "-$1"},
    });
}

TEST(CurrencyFormat, CodesNeverBecomeAnotherCurrency) {
    expectAll({
        {"ABC", 12, 0, "ABC\u00a012"}, // three letters nobody knows print as themselves
        {"abc", 12, 0, "ABC\u00a012"},
        {"usd", 12, 0, "$12"},  // the same code in lower case
        {"ABCD", 12, 0, "¤12"}, // would otherwise be cut to "ABC"
        {"USDX", 12, 0, "¤12"}, // would otherwise be cut to "USD"
        {"US", 12, 0, "¤12"},
        {"", 12, 0, "¤12"},
        {"U$D", 12, 0, "¤12"},
        {"US ", 12, 0, "¤12"},
        {"ÜSD", 12, 0, "¤12"},
        {"€", 12, 0, "¤12"},
        {"XXX", -12, 0, "-¤12"},
    });
    EXPECT_EQ(formatCurrency(12, std::string_view("US\0", 3), 0, "en_US"), "¤12");
}

TEST(CurrencyFormat, DoesNotFollowTheUsersLocale) {
    const testing_support::ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
    const testing_support::ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(formatCurrency(2597.26, "USD", 2, "en_US"), "$2,597.26");
}

// Asked again and again, in any order (as each layout of a widget asks), every text stays the one
// for its own amount, code, digits and locale, however many others were asked in between.
TEST(CurrencyFormat, RepeatedRequestsKeepTheirOwnAnswers) {
    const struct {
        double amount;
        const char* code;
        int digits;
        const char* locale;
        const char* expected;
    } cases[] = {
        {2597.26, "USD", 2, "en_US", "$2,597.26"},
        {2597.26, "USD", 0, "en_US", "$2,597"},
        {2597.26, "EUR", 2, "en_US", "€2,597.26"},
        {2597.26, "USD", 2, "de_DE", "2.597,26\u00a0$"},
        {-2597.26, "USD", 2, "en_US", "-$2,597.26"},
        {0.0, "USD", 0, "en_US", "$0"},
        {-0.0, "USD", 0, "en_US", "$0"},
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            formatCurrency(i, "USD", 2, "en_US"); // enough others to push the first ones out
        }
        for (const auto& c : cases) {
            EXPECT_EQ(formatCurrency(c.amount, c.code, c.digits, c.locale), c.expected)
                << c.code << " " << c.amount << " " << c.digits << " " << c.locale << ", round " << round;
        }
    }
}

TEST(CurrencyFormat, NonFiniteAndHugeAmountsPrint) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatCurrency(inf, "USD", 0, "en_US"), "$∞");
    EXPECT_EQ(formatCurrency(-inf, "EUR", 2, "en_US"), "-€∞");
    EXPECT_EQ(formatCurrency(std::nan(""), "USD", 0, "en_US"), "$NaN");
    const std::string huge = formatCurrency(std::numeric_limits<double>::max(), "USD", 2, "en_US");
    EXPECT_EQ(huge.substr(0, 6), "$179,7");
    EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
    EXPECT_EQ(formatCurrency(5e-324, "USD", 2, "en_US"), "$0.00");
}

} // namespace
} // namespace foundation
