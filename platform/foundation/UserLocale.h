#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The user's locale for one POSIX category, resolved the POSIX way: LC_ALL, then the category's own
// variable, then LANG; an empty value counts as unset, and C, POSIX or nothing at all mean English.
// LANGUAGE plays no part. The result is an ICU locale identifier such as "fr_FR", "sr_Latn_RS" or
// "en_US_POSIX".
enum class LocaleCategory { time, messages };

std::string userLocaleIdentifier(LocaleCategory category);

// A POSIX locale name ("de_DE.UTF-8", "sr_RS@latin", "ca_ES.UTF-8@valencia") in ICU's form: the
// codeset dropped, a script modifier as ICU's script subtag (sr_Latn_RS), "@valencia" as a variant,
// any other modifier ("@euro") dropped. Empty, C and POSIX give "en_US_POSIX".
std::string icuLocaleIdentifier(std::string_view posix);

// The languages the user reads, most wanted first, as gettext picks its catalogues: the entries of
// LANGUAGE ("pt_BR:pt:en"), then the messages locale's language ("de_DE"). Under the C locale gettext
// ignores LANGUAGE, and so does this: the list is then only "en". Never empty.
std::vector<std::string> userLanguages();

} // namespace foundation
