#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// `text` as Pango markup that shows it as it stands: &, <, >, ' and " written as entities, so a
// category named "R&D <beta>" is neither cut short nor read as a tag.
std::string escapeMarkup(std::string_view text);

} // namespace tessaro
