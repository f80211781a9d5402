#include "platform/foundation/ISO8601.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

constexpr std::int64_t kOctober15At0930 = 1'792'056'600'000; // 2026-10-15T09:30:00.000Z

TEST(ISO8601, CanonicalFormsNameTheSameInstant) {
    struct Case {
        const char* text;
        std::int64_t micros;
    };
    const Case cases[] = {
        {"2026-10-15T09:30:00.000Z", kOctober15At0930 * 1000},
        {"2026-10-15T11:30:00.000+02:00", kOctober15At0930 * 1000},
        {"2026-10-15T04:00:00.000-05:30", kOctober15At0930 * 1000},
        {"2026-10-15T09:30:00.000-00:00", kOctober15At0930 * 1000},
        {"2026-10-15T09:30:00.5Z", kOctober15At0930 * 1000 + 500'000},
        {"2026-10-15T09:30:00.123456Z", kOctober15At0930 * 1000 + 123'456},
        {"2026-10-15T09:30:00.123456789Z", kOctober15At0930 * 1000 + 123'456},
        {"1970-01-01T00:00:00.000Z", 0},
        {"1969-12-31T23:59:59.999Z", -1000},
        {"2024-02-29T00:00:00.000Z", 1'709'164'800'000'000},
        {"2000-02-29T23:59:59.000+23:59", 951'868'799'000'000 - (23 * 3600 + 59 * 60) * 1'000'000LL},
    };
    for (const Case& c : cases) {
        const auto date = dateFromInternetDateTime(c.text);
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(date->microsecondsSince1970(), c.micros) << c.text;
    }
}

TEST(ISO8601, RefusesEveryOtherForm) {
    const char* const refused[] = {
        "",
        "2026-10-15T09:30:00Z",            // no fraction
        "2026-10-15T09:30:00.Z",           // empty fraction
        "2026-10-15T09:30:00.1234567890Z", // ten fraction digits
        "2026-10-15T09:30:00.000",         // no zone
        "2026-13-15T09:30:00.000Z",        // month 13
        "2026-00-15T09:30:00.000Z",
        "2026-02-30T09:30:00.000Z", // 30 February
        "2025-02-29T09:30:00.000Z", // not a leap year
        "1900-02-29T09:30:00.000Z",
        "2026-10-00T09:30:00.000Z",
        "2026-10-32T09:30:00.000Z",
        "2026-10-15T24:00:00.000Z", // hour 24
        "2026-10-15T09:60:00.000Z",
        "2026-10-15T09:30:60.000Z", // no leap second
        "2026-10-15T09:30:00.000+24:00",
        "2026-10-15T09:30:00.000+02:60",
        "2026-10-15T09:30:00.000+0200", // offset without colon
        "2026-10-15T09:30:00.000+02",
        "2026-10-15t09:30:00.000Z", // lower case
        "2026-10-15T09:30:00.000z",
        "2026-10-15 09:30:00.000Z",
        " 2026-10-15T09:30:00.000Z",
        "2026-10-15T09:30:00.000Z ",
        "2026-10-15T09:30:00.000Zjunk",
        "26-10-15T09:30:00.000Z",
        "+2026-10-15T09:30:00.000Z",
        "2026-1-15T09:30:00.000Z",
        "2026-10-15T9:30:00.000Z",
        "2026-10-15T09:30:00,000Z",
        "２０２６-10-15T09:30:00.000Z", // digits of another script
    };
    for (const char* text : refused) {
        EXPECT_EQ(dateFromInternetDateTime(text), std::nullopt) << text;
    }
    EXPECT_EQ(dateFromInternetDateTime(std::string_view("2026-10-15T09:30:00.000Z\0", 25)), std::nullopt);
}

TEST(ISO8601, WritesUtcWithMillisecondsAndReadsBack) {
    struct Case {
        std::int64_t micros;
        const char* text;
    };
    const Case cases[] = {
        {kOctober15At0930 * 1000, "2026-10-15T09:30:00.000Z"},
        {kOctober15At0930 * 1000 + 123'999, "2026-10-15T09:30:00.123Z"}, // floored, not rounded
        {0, "1970-01-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {-62'135'596'800'000'000, "0001-01-01T00:00:00.000Z"},
        {253'402'300'799'999'000, "9999-12-31T23:59:59.999Z"},
        {253'402'300'800'000'000, "+10000-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        const Date date(Date::TimePoint(Date::Duration(c.micros)));
        EXPECT_EQ(internetDateTime(date), c.text);
    }
    const Date instant = Date::fromMillisecondsSince1970(kOctober15At0930 + 7);
    EXPECT_EQ(dateFromInternetDateTime(internetDateTime(instant)), instant);
}

TEST(ISO8601, ExtremeDatesStillPrint) {
    for (double seconds : {1e300, -1e300}) {
        const std::string text = internetDateTime(Date().addingTimeInterval(seconds));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), 'Z');
    }
}

} // namespace
} // namespace foundation
