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

struct Remembered {
    std::string locale;
    ElapsedParts parts; // no parts in an empty slot, which no text matches
    std::string text;
};

} // namespace

ElapsedParts elapsedTimeParts(Date since, Date now, ElapsedPrecision precision) {
    // Whole seconds, truncated as a clock reads; the sign does not matter to "… ago".
    const double interval = std::fabs(now.timeIntervalSince(since));
    std::int64_t remaining =
        interval < 9.0e15 ? static_cast<std::int64_t>(interval) : std::int64_t{9'000'000'000'000'000};

    const std::int64_t smallest = precision == ElapsedPrecision::minutes ? 60 : 1;
    ElapsedParts shown;
    for (std::size_t u = 0; u < kUnits.size(); ++u) {
        const Unit& unit = kUnits[u];
        if (unit.seconds < smallest) {
            break;
        }
        const std::int64_t amount = remaining / unit.seconds;
        remaining %= unit.seconds;
        if (amount == 0 && !(shown.count == 0 && unit.seconds == smallest)) {
            if (shown.count > 0) {
                break; // only adjacent units: "2 hr" rather than "2 hr, 3 sec"
            }
            continue;
        }
        shown.parts[shown.count++] = {static_cast<int>(u), amount};
        if (shown.count == shown.parts.size()) {
            break;
        }
    }
    return shown;
}

std::string elapsedTimeText(Date since, Date now, ElapsedPrecision precision) {
    const ElapsedParts shown = elapsedTimeParts(since, now, precision);
    const std::string localeIdentifier = userLocaleIdentifier(LocaleCategory::messages);
    // A live host asks for the same text several times a second (each widget's footer, when it next
    // changes, what a screen reader is told) and for the next second's text a second early: each thread
    // remembers the last few texts, so ICU formats about one a second.
    thread_local std::array<Remembered, 8> remembered{};
    thread_local std::size_t nextSlot = 0;
    for (const Remembered& each : remembered) {
        if (each.parts.count > 0 && each.parts == shown && each.locale == localeIdentifier) {
            return each.text;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::vector<icu::Measure> measures;
    for (std::size_t i = 0; i < shown.count; ++i) {
        const ElapsedParts::Part& part = shown.parts[i];
        measures.emplace_back(icu::Formattable(part.amount),
                              kUnits[static_cast<std::size_t>(part.unit)].create(status), status);
    }

    // Building the format loads the locale's unit data: a live host asks every second, so each thread
    // keeps the last one built, for as long as the language stays the same.
    thread_local std::string formatLocale;
    thread_local std::unique_ptr<icu::MeasureFormat> format;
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
    Remembered& slot = remembered[nextSlot];
    nextSlot = (nextSlot + 1) % remembered.size();
    slot = {localeIdentifier, shown, utf8(text)};
    return slot.text;
}

} // namespace foundation
