#pragma once

#include <string>
#include <string_view>

namespace render {

// `text` as valid UTF-8 without NUL bytes: each invalid byte and each NUL becomes U+FFFD, so Pango never
// sees input it would refuse and the text reported is the text drawn.
std::string validUtf8(std::string_view text);

// Texts longer than this are cut (at a character boundary) before layout: Pango counts bytes in 32
// bits and its line breaking is not linear, so an unbounded text could overflow or stall.
constexpr std::size_t maxTextBytes = 64 * 1024;

// The text that is laid out and drawn for `text`: at most maxTextBytes, valid UTF-8, no NUL. The
// measurer, the painter and the JSON dump all use it, so each shows the same text.
std::string drawableText(std::string_view text);

} // namespace render
