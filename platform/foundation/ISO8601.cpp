#include "platform/foundation/ISO8601.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace foundation {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil), exact for any
// year an int64 holds.
constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned daysInMonth(int year, unsigned month) {
    constexpr std::array<unsigned, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads text left to right; every step either consumes exactly what it expects or fails.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    std::optional<int> digits(std::size_t count) {
        if (text_.size() - position_ < count) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[position_ + i];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        position_ += count;
        return value;
    }

    bool literal(char expected) {
        if (position_ < text_.size() && text_[position_] == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    std::optional<char> next() {
        if (position_ >= text_.size()) {
            return std::nullopt;
        }
        return text_[position_++];
    }

    // One to nine digits, as microseconds (truncated past the sixth digit).
    std::optional<std::int64_t> fraction() {
        std::int64_t micros = 0;
        std::int64_t scale = 100'000;
        std::size_t count = 0;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            micros += (text_[position_] - '0') * scale;
            scale /= 10;
            ++position_;
            if (++count > 9) {
                return std::nullopt;
            }
        }
        return count == 0 ? std::nullopt : std::optional<std::int64_t>(micros);
    }

    bool atEnd() const { return position_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::variant<Date, std::string> readInternetDateTime(std::string_view text) {
    Cursor cursor(text);
    const auto year = cursor.digits(4);
    if (!year) {
        return "a date starts with a four-digit year";
    }
    if (!cursor.literal('-')) {
        return "a date needs '-' after the year";
    }
    const auto month = cursor.digits(2);
    if (!month || *month < 1 || *month > 12) {
        return "the month must be two digits from 01 to 12";
    }
    if (!cursor.literal('-')) {
        return "a date needs '-' after the month";
    }
    const auto day = cursor.digits(2);
    if (!day || *day < 1 || static_cast<unsigned>(*day) > daysInMonth(*year, static_cast<unsigned>(*month))) {
        return "the day must be two digits from 01 to " +
               std::to_string(daysInMonth(*year, static_cast<unsigned>(*month))) + " in that month";
    }
    if (!cursor.literal('T')) {
        return "a date needs an upper-case T before the time";
    }
    const auto hour = cursor.digits(2);
    if (!hour || *hour > 23) {
        return "the hour must be two digits from 00 to 23";
    }
    if (!cursor.literal(':')) {
        return "a time needs ':' after the hour";
    }
    const auto minute = cursor.digits(2);
    if (!minute || *minute > 59) {
        return "the minute must be two digits from 00 to 59";
    }
    if (!cursor.literal(':')) {
        return "a time needs ':' after the minute";
    }
    const auto second = cursor.digits(2);
    if (!second || *second > 59) {
        return "the second must be two digits from 00 to 59";
    }
    if (!cursor.literal('.')) {
        return "a date needs fractional seconds";
    }
    const auto micros = cursor.fraction();
    if (!micros) {
        return "the fraction of a second must be one to nine digits";
    }

    std::int64_t offsetSeconds = 0;
    const auto zone = cursor.next();
    if (zone == '+' || zone == '-') {
        const auto offsetHours = cursor.digits(2);
        if (!offsetHours || *offsetHours > 23) {
            return "the offset's hours must be two digits from 00 to 23";
        }
        if (!cursor.literal(':')) {
            return "the offset needs ':' between its hours and minutes";
        }
        const auto offsetMinutes = cursor.digits(2);
        if (!offsetMinutes || *offsetMinutes > 59) {
            return "the offset's minutes must be two digits from 00 to 59";
        }
        offsetSeconds = (*offsetHours * 3600 + *offsetMinutes * 60) * (zone == '-' ? -1 : 1);
    } else if (zone != 'Z') {
        return "a date ends with an upper-case Z or an offset such as +02:00";
    }
    if (!cursor.atEnd()) {
        return "unexpected text after the date";
    }

    const std::int64_t days =
        daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    const std::int64_t seconds =
        days * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
    return Date(Date::TimePoint(Date::Duration(seconds * kMicrosPerSecond + *micros)));
}

std::optional<Date> dateFromInternetDateTime(std::string_view text) {
    auto read = readInternetDateTime(text);
    if (const Date* date = std::get_if<Date>(&read)) {
        return *date;
    }
    return std::nullopt;
}

std::string internetDateTime(Date date) {
    const std::int64_t micros = date.microsecondsSince1970();
    // Floor division, so that instants before 1970 keep their calendar fields.
    std::int64_t millis = micros / 1000;
    if (micros % 1000 < 0) {
        --millis;
    }
    std::int64_t days = millis / (kSecondsPerDay * 1000);
    std::int64_t millisOfDay = millis % (kSecondsPerDay * 1000);
    if (millisOfDay < 0) {
        millisOfDay += kSecondsPerDay * 1000;
        --days;
    }
    const Civil civil = civilFromDays(days);
    const std::int64_t secondsOfDay = millisOfDay / 1000;

    const char* yearFormat = civil.year >= 0 && civil.year <= 9999 ? "%04lld" : "%+05lld";
    std::array<char, 32> year{};
    std::snprintf(year.data(), year.size(), yearFormat, static_cast<long long>(civil.year));
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", year.data(),
                  civil.month, civil.day, static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60), static_cast<long long>(secondsOfDay % 60),
                  static_cast<long long>(millisOfDay % 1000));
    return text.data();
}

} // namespace foundation
