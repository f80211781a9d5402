#pragma once

#include <string>
#include <string_view>

namespace render {

// `text` as valid UTF-8 without NUL bytes: each invalid byte and each NUL becomes U+FFFD, so Pango never
// sees input it would refuse and the text reported is the text drawn.
std::string validUtf8(std::string_view text);

} // namespace render
