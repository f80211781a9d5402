#pragma once

#include <string>
#include <unicode/unistr.h>

namespace foundation {

// An ICU string as UTF-8, for handing ICU's results to the rest of the program.
inline std::string utf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace foundation
