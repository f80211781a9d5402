#include "platform/foundation/TextCase.h"

#include "platform/foundation/IcuData.h"
#include "platform/foundation/IcuText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace foundation {

std::string uppercased(std::string_view text) {
    useCompactIcuData();
    // fromUTF8 turns invalid bytes into U+FFFD, so any input gives valid UTF-8 back.
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toUpper(icu::Locale::getRoot());
    return utf8(unicode);
}

} // namespace foundation
