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
#include <unicode/decimfmt.h>
#include <unicode/listformatter.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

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

// A locale's number format for each unit, its unit list, and the parts written so far (a live host
// writes the same sixty seconds and minutes over and over).
struct Formats {
    std::string locale;
    // The formatters below point into the decimal format's own data: it lives as long as they do.
    std::unique_ptr<icu::NumberFormat> decimal;
    std::array<std::optional<icu::number::LocalizedNumberFormatter>, kUnits.size()> units;
    std::unique_ptr<icu::ListFormatter> list;
    std::map<std::pair<int, std::int64_t>, icu::UnicodeString> pieces;

    std::optional<icu::UnicodeString> piece(const ElapsedParts::Part& part) {
        const std::pair key(part.unit, part.amount);
        if (const auto found = pieces.find(key); found != pieces.end()) {
            return found->second;
        }
        UErrorCode status = U_ZERO_ERROR;
        const icu::number::FormattedNumber formatted =
            units[static_cast<std::size_t>(part.unit)]->formatInt(part.amount, status);
        icu::UnicodeString text = formatted.toString(status);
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

// Each unit gets what ICU's short unit format builds for every single measure it writes (the locale's
// decimal format, that unit, short width), built once here: a formatter kept and reused is compiled
// by ICU, while the unit format builds one for each call, about 0.2 ms.
std::unique_ptr<Formats> makeFormats(const std::string& localeIdentifier) {
    useCompactIcuData();
    const icu::Locale locale(localeIdentifier.c_str());
    UErrorCode status = U_ZERO_ERROR;
    auto formats = std::make_unique<Formats>();
    formats->locale = localeIdentifier;
    formats->decimal.reset(icu::NumberFormat::createInstance(locale, status));
    const auto* decimalFormat = dynamic_cast<const icu::DecimalFormat*>(formats->decimal.get());
    if (U_FAILURE(status) || decimalFormat == nullptr) {
        return nullptr;
    }
    const icu::number::LocalizedNumberFormatter* numbers = decimalFormat->toNumberFormatter(status);
    if (U_FAILURE(status) || numbers == nullptr) {
        return nullptr;
    }
    for (std::size_t u = 0; u < kUnits.size(); ++u) {
        const std::unique_ptr<icu::MeasureUnit> unit(kUnits[u].create(status));
        if (U_FAILURE(status)) {
            return nullptr;
        }
        formats->units[u] = numbers->unit(*unit).unitWidth(UNUM_UNIT_WIDTH_SHORT);
    }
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
