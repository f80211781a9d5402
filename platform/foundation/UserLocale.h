#pragma once

#include <string>

namespace foundation {

// The user's locale for one POSIX category, resolved the POSIX way: LC_ALL, then the category's own
// variable, then LANG; an empty value counts as unset, and C, POSIX or nothing at all mean English.
// The result is an ICU locale identifier such as "fr_FR" or "en_US_POSIX" (encoding and modifier dropped).
enum class LocaleCategory { time, messages };

std::string userLocaleIdentifier(LocaleCategory category);

} // namespace foundation
