#pragma once

#include <string>
#include <string_view>

namespace foundation {

// `text` in upper case by the Unicode default mapping, the same in every locale ("in" stays "IN" under
// Turkish; "ß" becomes "SS"). Characters without case, digits and punctuation are unchanged.
std::string uppercased(std::string_view text);

} // namespace foundation
