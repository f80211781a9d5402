#include "platform/foundation/CurrencyFormat.h"

#include "platform/foundation/IcuData.h"
#include "platform/foundation/IcuText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <tuple>
#include <unicode/numberformatter.h>

namespace foundation {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ICU's own code for "no currency", written with the generic sign ¤.
constexpr std::array<char16_t, 4> kNoCurrency{u'X', u'X', u'X', u'\0'};

std::string formatUncached(double amount, std::string_view currencyCode, int fractionDigits,
                           std::string_view localeIdentifier) {
    useCompactIcuData();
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

} // namespace

// A widget shows the same few amounts every time it is laid out again (each second while a footer
// counts seconds), and ICU builds its formatter anew for each: the texts are remembered instead, per
// thread. The recent ones and the older ones hold at most kRemembered each; an older one asked for
// again is recent once more.
std::string formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                           std::string_view localeIdentifier) {
    constexpr std::size_t kRemembered = 128;
    thread_local std::map<std::tuple<std::uint64_t, std::string, int, std::string>, std::string> recent,
        older;
    // The amount's bits: ordered for every double (a NaN too); 0.0 and -0.0 are merely two keys.
    auto key = std::make_tuple(std::bit_cast<std::uint64_t>(amount), std::string(currencyCode),
                               fractionDigits, std::string(localeIdentifier));
    if (const auto found = recent.find(key); found != recent.end()) {
        return found->second;
    }
    std::string text;
    if (const auto found = older.find(key); found != older.end()) {
        text = std::move(found->second);
        older.erase(found);
    } else {
        text = formatUncached(amount, currencyCode, fractionDigits, localeIdentifier);
    }
    if (recent.size() >= kRemembered) {
        older = std::move(recent);
        recent.clear();
    }
    recent.emplace(std::move(key), text);
    return text;
}

} // namespace foundation
