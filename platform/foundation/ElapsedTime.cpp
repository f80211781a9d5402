#include "platform/foundation/ElapsedTime.h"

#include "platform/foundation/IcuData.h"
#include "platform/foundation/IcuText.h"
#include "platform/foundation/UserLocale.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unicode/listformatter.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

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

// A locale's unit format and unit list, and the parts written so far (a live host writes the same sixty
// seconds and minutes over and over).
struct Formats {
    std::string locale;
    std::unique_ptr<icu::MeasureFormat> units;
    std::unique_ptr<icu::ListFormatter> list;
    std::map<std::pair<int, std::int64_t>, icu::UnicodeString> pieces;

    std::optional<icu::UnicodeString> piece(const ElapsedParts::Part& part) {
        const std::pair key(part.unit, part.amount);
        if (const auto found = pieces.find(key); found != pieces.end()) {
            return found->second;
        }
        UErrorCode status = U_ZERO_ERROR;
        const icu::Measure measure(icu::Formattable(part.amount),
                                   kUnits[static_cast<std::size_t>(part.unit)].create(status), status);
        icu::UnicodeString text;
        icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
        units->formatMeasures(&measure, 1, text, position, status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        constexpr std::size_t kMostPieces = 512;
        if (pieces.size() >= kMostPieces) {
            pieces.clear();
        }
        pieces.emplace(key, text);
        return text;
    }
};

std::unique_ptr<Formats> makeFormats(const std::string& localeIdentifier) {
    useCompactIcuData();
    const icu::Locale locale(localeIdentifier.c_str());
    UErrorCode status = U_ZERO_ERROR;
    auto formats = std::make_unique<Formats>();
    formats->locale = localeIdentifier;
    formats->units = std::make_unique<icu::MeasureFormat>(locale, UMEASFMT_WIDTH_SHORT, status);
    formats->list.reset(
        icu::ListFormatter::createInstance(locale, ULISTFMT_TYPE_UNITS, ULISTFMT_WIDTH_SHORT, status));
    if (U_FAILURE(status) || !formats->list) {
        return nullptr;
    }
    return formats;
}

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
    // A live host asks for the same text several times a second (each widget's footer, what a screen
    // reader is told): each thread remembers the last few texts.
    thread_local std::array<Remembered, 8> remembered{};
    thread_local std::size_t nextSlot = 0;
    for (const Remembered& each : remembered) {
        if (each.parts.count > 0 && each.parts == shown && each.locale == localeIdentifier) {
            return each.text;
        }
    }
    // Building the formats loads the locale's unit and list data: each thread keeps the last ones built,
    // for as long as the language stays the same.
    thread_local std::unique_ptr<Formats> formats;
    if (!formats || formats->locale != localeIdentifier) {
        formats = makeFormats(localeIdentifier);
    }
    if (!formats) {
        return {};
    }
    // Each part as the unit format writes one measure, and the parts joined as it joins several (the
    // locale's short list of units): the same text it writes for the two at once, without building a
    // number format for every part each time, as it does.
    std::array<icu::UnicodeString, 2> pieces;
    for (std::size_t i = 0; i < shown.count; ++i) {
        const std::optional<icu::UnicodeString> piece = formats->piece(shown.parts[i]);
        if (!piece) {
            return {};
        }
        pieces[i] = *piece;
    }
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    if (shown.count == 1) {
        text = pieces[0];
    } else {
        formats->list->format(pieces.data(), static_cast<int32_t>(shown.count), text, status);
    }
    if (U_FAILURE(status)) {
        return {};
    }
    Remembered& slot = remembered[nextSlot];
    nextSlot = (nextSlot + 1) % remembered.size();
    slot = {localeIdentifier, shown, utf8(text)};
    return slot.text;
}

} // namespace foundation
