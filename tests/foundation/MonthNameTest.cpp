#include "platform/foundation/MonthName.h"

#include "tests/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(MonthName, FormatContextNameInTheLocalesLanguage) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US_POSIX", "October"},
        {"en_GB", "October"},
        {"fr_FR", "octobre"},
        {"de_DE", "Oktober"},
        {"ru_RU", "октября"},
        {"pl_PL", "października"},
        {"ja_JP", "10月"},
        // Gregorian whatever the locale's own calendar: 2026-10 is not read as a Hijri month.
        {"ar_SA", "أكتوبر"},
        {"th_TH", "ตุลาคม"},
        // A language without data is English, not whatever the process's default happens to be.
        {"xx_YY", "October"},
        {"", "October"},
    };
    const testing_support::ScopedEnvironment lang("LANG", "de_DE.UTF-8");
    for (const Case& c : cases) {
        EXPECT_EQ(monthName("2026-10", c.locale), c.expected) << c.locale;
    }
}

TEST(MonthName, EveryMonthKeepsItsOwnName) {
    const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month) {
        const std::string text = (month < 10 ? "2026-0" : "2026-") + std::to_string(month);
        EXPECT_EQ(monthName(text, "en_US_POSIX"), names[month - 1]) << text;
    }
    // Far from today and at a year's edge the month still does not shift.
    EXPECT_EQ(monthName("0001-01", "en_US_POSIX"), "January");
    EXPECT_EQ(monthName("9999-12", "en_US_POSIX"), "December");
}

// Asked again in another order, after many other requests, every name is still its own.
TEST(MonthName, RepeatedRequestsKeepTheirOwnNames) {
    const struct {
        const char* yearMonth;
        const char* locale;
        const char* expected;
    } cases[] = {{"2026-10", "en_US", "October"}, {"2026-10", "de_DE", "Oktober"},
                 {"2026-03", "de_DE", "März"},    {"2026-10", "ru_RU", "октября"},
                 {"2025-10", "xx_YY", "October"}, {"2026-10", "", "October"}};
    for (int round = 0; round < 3; ++round) {
        for (int other = 0; other < 60; ++other) {
            monthName("2026-01", "fr_FR@x=" + std::to_string(other)); // enough others to fill what is kept
        }
        for (const auto& c : cases) {
            EXPECT_EQ(monthName(c.yearMonth, c.locale), c.expected)
                << c.yearMonth << " " << c.locale << ", round " << round;
        }
    }
}

TEST(MonthName, AnythingButTheExactFormIsEmpty) {
    for (const char* text :
         {"", "2026-13", "2026-00", "2026-1", "26-10", " 2026-10", "2026-10 ", "2026-10-05", "10/2026",
          "2026/10", "2026-1a", "abcd-10", "20261-0", "2026−10", "0000-01"}) {
        EXPECT_EQ(monthName(text, "en_US_POSIX"), "") << text;
    }
    EXPECT_EQ(monthName(std::string_view("2026-10\0", 8), "en_US_POSIX"), "");
}

} // namespace
} // namespace foundation
