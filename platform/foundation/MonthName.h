#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The full name of the month in a text of the exact form "yyyy-MM" (four digits, "-", two digits, month
// 01 to 12, year 0001 or later), in the language of `localeIdentifier` and in the format context that
// the pattern "MMMM" gives (October, octobre, Oktober, октября). Every other text gives "": a one-digit
// month, extra characters before or after, month 00 or 13.
//
// The month is always a Gregorian one, named from its number with no calendar arithmetic or time zone,
// so the name never drifts to a neighbouring month. A locale whose language has no data gives English rather
// than the process's default language.
std::string monthName(std::string_view yearMonth, std::string_view localeIdentifier);

} // namespace foundation
