#include "platform/render/Utf8.h"

#include <glib.h>
#include <memory>

namespace render {

std::string validUtf8(std::string_view text) {
    if (g_utf8_validate_len(text.data(), text.size(), nullptr)) {
        return std::string(text);
    }
    // g_utf8_make_valid replaces every invalid byte, a NUL among them, when the length is given.
    const std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    return valid ? std::string(valid.get()) : std::string();
}

std::string drawableText(std::string_view text) {
    if (text.size() > maxTextBytes) {
        std::size_t end = maxTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end; // back to the first byte of the character that would be cut
        }
        text = text.substr(0, end);
    }
    return validUtf8(text);
}

} // namespace render
