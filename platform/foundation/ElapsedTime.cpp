#include "platform/foundation/ElapsedTime.h"

#include "platform/foundation/IcuText.h"
#include "platform/foundation/UserLocale.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <vector>

namespace foundation {

namespace {

struct Unit {
    std::int64_t seconds;
    icu::MeasureUnit* (*create)(UErrorCode&);
};

const std::array<Unit, 4> kUnits{{
    {86400, &icu::MeasureUnit::createDay},
    {3600, &icu::MeasureUnit::createHour},
    {60, &icu::MeasureUnit::createMinute},
    {1, &icu::MeasureUnit::createSecond},
}};

} // namespace

std::string elapsedTimeText(Date since, Date now, ElapsedPrecision precision) {
    // Whole seconds, truncated as a clock reads; the sign does not matter to "… ago".
    const double interval = std::fabs(now.timeIntervalSince(since));
    std::int64_t remaining =
        interval < 9.0e15 ? static_cast<std::int64_t>(interval) : std::int64_t{9'000'000'000'000'000};

    UErrorCode status = U_ZERO_ERROR;
    const std::int64_t smallest = precision == ElapsedPrecision::minutes ? 60 : 1;
    std::vector<icu::Measure> measures;
    for (const Unit& unit : kUnits) {
        if (unit.seconds < smallest) {
            break;
        }
        const std::int64_t count = remaining / unit.seconds;
        remaining %= unit.seconds;
        if (count == 0 && !(measures.empty() && unit.seconds == smallest)) {
            if (!measures.empty()) {
                break; // only adjacent units: "2 hr" rather than "2 hr, 3 sec"
            }
            continue;
        }
        measures.emplace_back(icu::Formattable(count), unit.create(status), status);
        if (measures.size() == 2) {
            break;
        }
    }

    // Building the format loads the locale's unit data: a live host asks every second, so each thread
    // keeps the last one built, for as long as the language stays the same.
    thread_local std::string formatLocale;
    thread_local std::unique_ptr<icu::MeasureFormat> format;
    const std::string localeIdentifier = userLocaleIdentifier(LocaleCategory::messages);
    if (!format || formatLocale != localeIdentifier) {
        UErrorCode made = U_ZERO_ERROR;
        auto built = std::make_unique<icu::MeasureFormat>(icu::Locale(localeIdentifier.c_str()),
                                                          UMEASFMT_WIDTH_SHORT, made);
        if (U_FAILURE(made)) {
            return {};
        }
        format = std::move(built);
        formatLocale = localeIdentifier;
    }
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    if (U_FAILURE(status)) {
        return {};
    }
    return utf8(text);
}

} // namespace foundation
