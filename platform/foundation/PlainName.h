#pragma once

#include <string_view>

namespace foundation {

// True when `name` can be used as one path component and names a child of its folder: not empty, not
// "." or "..", and free of "/", NUL and every other control character.
bool isPlainName(std::string_view name);

} // namespace foundation
