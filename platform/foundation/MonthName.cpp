#include "platform/foundation/MonthName.h"

#include "platform/foundation/IcuData.h"
#include "platform/foundation/IcuText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ures.h>
#include <utility>

namespace foundation {

namespace {

bool hasYearMonthForm(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() == 7 && text[4] == '-' && std::all_of(text.begin(), text.begin() + 4, isDigit) &&
           isDigit(text[5]) && isDigit(text[6]);
}

// ICU falls back to the process's default locale for a language it has no data for; a name in an
// unrelated language is worse than English.
std::string localeWithData(std::string_view identifier) {
    const std::string wanted(identifier);
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, wanted.c_str(), &status);
    ures_close(bundle);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || wanted.empty()) {
        return "en_US_POSIX";
    }
    return wanted;
}

std::string namedByIcu(int month, std::string_view localeIdentifier) {
    useCompactIcuData();
    icu::Locale locale(localeWithData(localeIdentifier).c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The file's month is a Gregorian month whatever calendar the user's locale prefers.
    locale.setKeywordValue("calendar", "gregorian", status);
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    // The names the pattern "MMMM" writes: the format context, wide.
    std::int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    if (names == nullptr || count < month) {
        return {};
    }
    return utf8(names[month - 1]);
}

} // namespace

std::string monthName(std::string_view yearMonth, std::string_view localeIdentifier) {
    // The exact form, read here: a date parser would have to be told not to accept " 2026-10", "2026-1"
    // or "26-10", nor to stop early on "2026-10-05", and would bring a calendar and a time zone that
    // play no part in naming a month (and 2 MB of memory).
    if (!hasYearMonthForm(yearMonth)) {
        return {};
    }
    const auto digit = [&yearMonth](std::size_t at) { return yearMonth[at] - '0'; };
    const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const int month = digit(5) * 10 + digit(6);
    if (year < 1 || month < 1 || month > 12) {
        return {};
    }
    // A widget names its month each time it is laid out (each second while a footer counts seconds),
    // and ICU loads the locale's calendar data for every set of symbols: the names are remembered per
    // thread, a few locales' worth at most.
    thread_local std::map<std::pair<int, std::string>, std::string> remembered;
    auto key = std::make_pair(month, std::string(localeIdentifier));
    if (const auto found = remembered.find(key); found != remembered.end()) {
        return found->second;
    }
    if (remembered.size() >= 48) {
        remembered.clear();
    }
    std::string name = namedByIcu(month, localeIdentifier);
    remembered.emplace(std::move(key), name);
    return name;
}

} // namespace foundation