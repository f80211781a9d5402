#pragma once

#include <string>
#include <string_view>

namespace foundation {

// An amount written as money with the conventions of `localeIdentifier` (grouping, decimal mark, where
// the sign goes) and exactly `fractionDigits` fraction digits, rounded half to even. A value that
// rounds to zero carries no minus sign ("$0", never "-$0").
//
// The currency is the ISO 4217 code `currencyCode`: three ASCII letters, in any case. A code the
// currency tables know prints its sign ("$", "€", "CHF"); three letters they do not know print as
// themselves in upper case ("ABC 12"). Anything else (empty, longer or shorter, other characters) is no
// currency code at all and prints with the generic currency sign ("¤12"), so no text ever turns into
// another currency's. Non-finite amounts print as the locale writes them ("$NaN", "-$∞").
std::string formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                           std::string_view localeIdentifier);

} // namespace foundation
