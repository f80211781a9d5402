#pragma once

#include <string>
#include <string_view>

namespace foundation {

// `text` as XML character data or an attribute value that reads as it stands: &, <, >, ' and " written
// as entities. Pango markup is such XML: a category named "R&D <beta>" is neither cut short nor read as
// a tag; so is a fontconfig configuration naming a folder.
std::string xmlEscaped(std::string_view text);

} // namespace foundation
