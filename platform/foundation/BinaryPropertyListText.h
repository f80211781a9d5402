#pragma once

#include <string_view>

namespace foundation {

// Whether a binary property list ("bplist00") holds a text with a NUL character in it. The library
// that reads property lists ends such a text at the NUL, so a shortened value would be used in its
// place; a list that holds one is refused instead. False for anything that is not a well-formed
// binary property list (the reader judges those).
bool binaryPropertyListHoldsTextWithNul(std::string_view bytes);

} // namespace foundation
