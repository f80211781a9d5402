#include "views/ColorHex.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace tessaro {

namespace {

std::string_view trimmedNumberSigns(std::string_view text) {
    while (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '#') {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

// The platform's unsigned integer parsing in base 16: an optional sign, then one or more digits and
// nothing else. A value beyond 64 bits fails, and so does a negative one; "-0" is 0.
std::optional<std::uint64_t> parseUnsignedHex(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const std::optional<unsigned> digit = hexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
            return std::nullopt;
        }
        value = (value << 4) | *digit;
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

double channel(std::uint64_t value, int shift) {
    return static_cast<double>((value >> shift) & 0xFF) / 255.0;
}

} // namespace

swiftui::Color colorFromHex(std::string_view text) {
    const std::uint64_t value = parseUnsignedHex(trimmedNumberSigns(text)).value_or(0);
    return {channel(value, 16), channel(value, 8), channel(value, 0), 1.0};
}

} // namespace tessaro
