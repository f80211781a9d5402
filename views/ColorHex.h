#pragma once

#include "platform/swiftui/Color.h"

#include <string_view>

namespace tessaro {

// The colour of a hex text such as "#c9f27a": every "#" at either end is trimmed, the rest is read as an
// unsigned 64-bit base-16 number (optional sign, digits only), and its lowest 24 bits give red, green
// and blue. Opaque and sRGB always; a text that cannot be read gives black.
swiftui::Color colorFromHex(std::string_view text);

} // namespace tessaro
