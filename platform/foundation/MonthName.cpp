#include "platform/foundation/MonthName.h"

#include "platform/foundation/IcuText.h"

#include <algorithm>
#include <memory>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ures.h>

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

} // namespace

std::string monthName(std::string_view yearMonth, std::string_view localeIdentifier) {
    // ICU's parser, even when not lenient, accepts " 2026-10", "2026-1" and "26-10" and stops early on
    // "2026-10-05": the form is checked here first.
    if (!hasYearMonthForm(yearMonth)) {
        return {};
    }
    icu::Locale locale(localeWithData(localeIdentifier).c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The file's month is a Gregorian month whatever calendar the user's locale prefers.
    locale.setKeywordValue("calendar", "gregorian", status);
    icu::SimpleDateFormat format(icu::UnicodeString(u"yyyy-MM"), locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    format.setLenient(false);
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"Etc/UTC")));

    icu::ParsePosition position(0);
    const UDate firstMoment =
        format.parse(icu::UnicodeString::fromUTF8(icu::StringPiece(yearMonth.data(), 7)), position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != 7) {
        return {};
    }
    format.applyPattern(icu::UnicodeString(u"MMMM"));
    icu::UnicodeString name;
    format.format(firstMoment, name);
    return utf8(name);
}

} // namespace foundation
