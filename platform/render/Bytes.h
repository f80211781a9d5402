#pragma once

#include <vector>

namespace render {

// The bytes of an encoded image or document.
using Bytes = std::vector<unsigned char>;

} // namespace render
