#include "platform/foundation/UserLocale.h"

#include <cstdlib>
#include <string_view>

namespace foundation {

namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

} // namespace

std::string userLocaleIdentifier(LocaleCategory category) {
    std::string_view chosen = variable("LC_ALL");
    if (chosen.empty()) {
        chosen = variable(category == LocaleCategory::time ? "LC_TIME" : "LC_MESSAGES");
    }
    if (chosen.empty()) {
        chosen = variable("LANG");
    }
    // "de_DE.UTF-8@euro" -> "de_DE": ICU wants neither the encoding nor the POSIX modifier.
    chosen = chosen.substr(0, chosen.find_first_of(".@"));
    if (chosen.empty() || chosen == "C" || chosen == "POSIX") {
        return "en_US_POSIX";
    }
    return std::string(chosen);
}

} // namespace foundation
