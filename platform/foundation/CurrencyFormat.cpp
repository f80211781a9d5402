#include "platform/foundation/CurrencyFormat.h"

#include "platform/foundation/IcuText.h"

#include <algorithm>
#include <array>
#include <unicode/numberformatter.h>

namespace foundation {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ICU's own code for "no currency", written with the generic sign ¤.
constexpr std::array<char16_t, 4> kNoCurrency{u'X', u'X', u'X', u'\0'};

} // namespace

std::string formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                           std::string_view localeIdentifier) {
    // Checked before ICU sees the code: ICU silently cuts a longer code to its first three letters.
    std::array<char16_t, 4> code = kNoCurrency;
    if (currencyCode.size() == 3 && std::all_of(currencyCode.begin(), currencyCode.end(), isAsciiLetter)) {
        std::transform(currencyCode.begin(), currencyCode.end(), code.begin(),
                       [](char c) { return static_cast<char16_t>(c >= 'a' ? c - 'a' + 'A' : c); });
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(code.data(), status);
    const icu::Locale locale(std::string(localeIdentifier).c_str());
    const auto formatter =
        icu::number::NumberFormatter::withLocale(locale)
            .unit(unit)
            .precision(icu::number::Precision::fixedFraction(std::clamp(fractionDigits, 0, 15)))
            .roundingMode(UNUM_ROUND_HALFEVEN)
            .sign(UNUM_SIGN_AUTO);
    // Every negative amount keeps its minus, also one that rounds to zero ("-$0"); a zero does not,
    // whatever the sign bit of the double says.
    const double signedAmount = amount == 0 ? 0.0 : amount;
    const icu::number::FormattedNumber formatted = formatter.formatDouble(signedAmount, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) {
        return {};
    }
    return utf8(text);
}

} // namespace foundation
