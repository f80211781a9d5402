#include "platform/foundation/ElapsedTime.h"

#include "platform/foundation/UserLocale.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <vector>

namespace foundation {
namespace {

class ElapsedTime : public ::testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

// Seconds precision names the two largest adjacent units; minutes precision (what a screen reader is
// told) never counts seconds.
TEST_F(ElapsedTime, TwoLargestAdjacentUnitsAtEachPrecision) {
    const Date start = Date::fromMillisecondsSince1970(1'760'520'600'000);
    constexpr auto seconds = ElapsedPrecision::seconds;
    constexpr auto minutes = ElapsedPrecision::minutes;
    struct Case {
        const char* name;
        ElapsedPrecision precision;
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", seconds, 0, "0 sec"},
        {"below a second", seconds, 0.9, "0 sec"},
        {"seconds", seconds, 42, "42 sec"},
        {"minutes and seconds", seconds, 5 * 60 + 3, "5 min, 3 sec"},
        {"whole hours", seconds, 2 * 3600, "2 hr"},
        {"hours and minutes", seconds, 2 * 3600 + 5 * 60 + 59, "2 hr, 5 min"},
        {"hours skip seconds", seconds, 3600 + 7, "1 hr"},
        {"days and hours", seconds, 3 * 86400 + 4 * 3600 + 60, "3 days, 4 hr"},
        {"future counts the same", seconds, -(5 * 60 + 3), "5 min, 3 sec"},
        {"minutes: nothing", minutes, 0, "0 min"},
        {"minutes: under a minute", minutes, 59.9, "0 min"},
        {"minutes: minutes and seconds", minutes, 5 * 60 + 3, "5 min"},
        {"minutes: hours and minutes", minutes, 2 * 3600 + 5 * 60 + 59, "2 hr, 5 min"},
        {"minutes: days and hours", minutes, 3 * 86400 + 4 * 3600 + 60, "3 days, 4 hr"},
        {"minutes: future counts the same", minutes, -(5 * 60 + 3), "5 min"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elapsedTimeText(start, start.addingTimeInterval(c.seconds), c.precision), c.expected)
            << c.name;
    }
}

TEST_F(ElapsedTime, FollowsTheMessagesLocale) {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const Date start = Date::fromMillisecondsSince1970(0);
    EXPECT_EQ(elapsedTimeText(start, start.addingTimeInterval(2 * 3600 + 5 * 60)), "2 Std., 5 Min.");
}

// The two parts are written one at a time and joined as the locale lists units: with a comma, a space,
// or a word for "and" (Arabic, which also writes its own digits).
TEST_F(ElapsedTime, JoinsItsTwoPartsAsTheLocaleListsUnits) {
    const Date start = Date::fromMillisecondsSince1970(0);
    const Date later = start.addingTimeInterval(5 * 60 + 3);
    const struct {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"ja_JP.UTF-8", "5 \u5206 3 \u79d2"},
        {"ru_RU.UTF-8", "5 \u043c\u0438\u043d 3 \u0441"},
        {"hi_IN.UTF-8", "5 \u092e\u093f\u0970, 3 \u0938\u0947\u0970"},
        {"ar_EG.UTF-8", "\u0665 \u062f \u0648\u0663 \u062b"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(elapsedTimeText(start, later), c.expected) << c.locale;
        // Each part alone, as it is written when the other is dropped.
        EXPECT_EQ(elapsedTimeText(start, later, ElapsedPrecision::minutes),
                  elapsedTimeText(start, start.addingTimeInterval(5 * 60)))
            << c.locale;
    }
}

// The schedule compares parts instead of texts: times that read the same have equal parts, and times
// that read differently do not.
TEST_F(ElapsedTime, PartsAreEqualExactlyWhenTheTextsAre) {
    const Date start = Date::fromMillisecondsSince1970(0);
    const struct {
        const char* name;
        double first;
        double second;
        ElapsedPrecision precision;
    } pairs[] = {
        {"a second on", 5 * 60 + 3, 5 * 60 + 4, ElapsedPrecision::seconds},
        {"within a second", 5 * 60 + 3.1, 5 * 60 + 3.9, ElapsedPrecision::seconds},
        {"a minute turns", 59, 60, ElapsedPrecision::seconds},
        {"seconds not shown past an hour", 3600 + 7, 3600 + 8, ElapsedPrecision::seconds},
        {"minutes precision, same minute", 5 * 60 + 3, 5 * 60 + 59, ElapsedPrecision::minutes},
        {"minutes precision, next minute", 5 * 60 + 59, 6 * 60, ElapsedPrecision::minutes},
        {"a day turns", 86400 - 1, 86400, ElapsedPrecision::seconds},
        {"past and future", -42, 42, ElapsedPrecision::seconds},
    };
    for (const auto& pair : pairs) {
        const Date first = start.addingTimeInterval(pair.first);
        const Date second = start.addingTimeInterval(pair.second);
        EXPECT_EQ(
            elapsedTimeParts(start, first, pair.precision) == elapsedTimeParts(start, second, pair.precision),
            elapsedTimeText(start, first, pair.precision) == elapsedTimeText(start, second, pair.precision))
            << pair.name;
    }
}

// A running host formats every second; a language changed meanwhile is the one used next.
TEST_F(ElapsedTime, FollowsTheLanguageWhenItChangesBetweenCalls) {
    const Date start = Date::fromMillisecondsSince1970(0);
    const Date later = start.addingTimeInterval(2 * 3600 + 5 * 60);
    const struct {
        const char* locale;
        const char* expected;
    } rounds[] = {{"C", "2 hr, 5 min"},
                  {"de_DE.UTF-8", "2 Std., 5 Min."},
                  {"C", "2 hr, 5 min"},
                  {"de_DE.UTF-8", "2 Std., 5 Min."}};
    for (const auto& round : rounds) {
        setenv("LC_ALL", round.locale, 1);
        EXPECT_EQ(elapsedTimeText(start, later), round.expected) << round.locale;
        EXPECT_EQ(elapsedTimeText(start, later), round.expected) << round.locale << ", asked again";
    }
}

TEST_F(ElapsedTime, AbsurdDistancesStayFinite) {
    const Date start = Date::fromMillisecondsSince1970(0);
    EXPECT_FALSE(elapsedTimeText(start, start.addingTimeInterval(1e300)).empty());
    EXPECT_FALSE(elapsedTimeText(start.addingTimeInterval(-1e300), start).empty());
}

// Each part is written by a number format kept per unit, not by ICU's unit format, which builds one
// for every measure: the texts must be the unit format's own, in every language the widgets speak.
TEST_F(ElapsedTime, PartsReadAsTheUnitFormatWritesThem) {
    const Date start = Date::fromMillisecondsSince1970(0);
    const char* const languages[] = {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "nl_NL",
                                     "sv_SE", "pl_PL", "cs_CZ", "tr_TR", "ru_RU", "uk_UA", "ja_JP",
                                     "ko_KR", "zh_CN", "zh_TW", "ar_EG", "he_IL", "hi_IN", "th_TH"};
    struct Unit {
        std::int64_t seconds;
        icu::MeasureUnit* (*create)(UErrorCode&);
        std::vector<std::int64_t> amounts;
    };
    std::vector<std::int64_t> sixty(60);
    std::iota(sixty.begin(), sixty.end(), 0);
    const Unit units[] = {
        {1, &icu::MeasureUnit::createSecond, sixty},
        {60, &icu::MeasureUnit::createMinute, {1, 2, 3, 5, 11, 21, 22, 59}},
        {3600, &icu::MeasureUnit::createHour, {1, 2, 3, 5, 11, 21, 23}},
        {86400, &icu::MeasureUnit::createDay, {1, 2, 3, 5, 11, 21, 22, 101, 1000, 12345, 1000000}},
    };
    for (const char* language : languages) {
        setenv("LC_ALL", (std::string(language) + ".UTF-8").c_str(), 1);
        UErrorCode status = U_ZERO_ERROR;
        const icu::MeasureFormat reference(
            icu::Locale(userLocaleIdentifier(LocaleCategory::messages).c_str()), UMEASFMT_WIDTH_SHORT,
            status);
        ASSERT_TRUE(U_SUCCESS(status)) << language;
        for (const Unit& unit : units) {
            for (const std::int64_t amount : unit.amounts) {
                const icu::Measure measure(icu::Formattable(amount), unit.create(status), status);
                icu::UnicodeString expected;
                icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
                reference.formatMeasures(&measure, 1, expected, position, status);
                ASSERT_TRUE(U_SUCCESS(status)) << language;
                std::string utf8;
                expected.toUTF8String(utf8);
                EXPECT_EQ(elapsedTimeText(start, start.addingTimeInterval(double(amount * unit.seconds))),
                          utf8)
                    << language << " " << amount << " x " << unit.seconds << " s";
            }
        }
    }
}

} // namespace
} // namespace foundation
