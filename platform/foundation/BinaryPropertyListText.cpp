#include "platform/foundation/BinaryPropertyListText.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace foundation {

namespace {

constexpr std::string_view kMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

// A big-endian unsigned number of `size` bytes at `at`, when it lies inside `bytes`.
std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::uint64_t at, std::uint64_t size) {
    if (size == 0 || size > 8 || at > bytes.size() || size > bytes.size() - at) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Whether the text object at `offset` holds a NUL: ASCII (0x5_) and UTF-8 (0x7_) texts a zero byte,
// UTF-16 (0x6_) texts a zero code unit. A count of 15 is followed by an integer object with the count.
bool textHoldsNul(std::string_view bytes, std::uint64_t offset) {
    if (offset >= bytes.size()) {
        return false;
    }
    const auto marker = static_cast<unsigned char>(bytes[offset]);
    const unsigned kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6 && kind != 0x7) {
        return false;
    }
    std::uint64_t count = marker & 0xF;
    std::uint64_t start = offset + 1;
    if (count == 0xF) {
        if (start >= bytes.size() || (static_cast<unsigned char>(bytes[start]) >> 4) != 0x1) {
            return false;
        }
        const std::uint64_t size = std::uint64_t{1} << (static_cast<unsigned char>(bytes[start]) & 0xF);
        const std::optional<std::uint64_t> counted = bigEndian(bytes, start + 1, size);
        if (!counted) {
            return false;
        }
        count = *counted;
        start += 1 + size;
    }
    const std::uint64_t unit = kind == 0x6 ? 2 : 1;
    if (start > bytes.size() || count > (bytes.size() - start) / unit) {
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string_view code = bytes.substr(start + i * unit, unit);
        if (code.find_first_not_of('\0') == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

bool binaryPropertyListHoldsTextWithNul(std::string_view bytes) {
    if (!bytes.starts_with(kMagic) || bytes.size() < kMagic.size() + kTrailerSize) {
        return false;
    }
    const std::uint64_t trailer = bytes.size() - kTrailerSize;
    const auto offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    const std::optional<std::uint64_t> objects = bigEndian(bytes, trailer + 8, 8);
    const std::optional<std::uint64_t> table = bigEndian(bytes, trailer + 24, 8);
    if (!objects || !table || offsetSize == 0 || offsetSize > 8 || *table > trailer ||
        *objects > (trailer - *table) / offsetSize) {
        return false;
    }
    for (std::uint64_t i = 0; i < *objects; ++i) {
        const std::optional<std::uint64_t> offset = bigEndian(bytes, *table + i * offsetSize, offsetSize);
        if (offset && textHoldsNul(bytes, *offset)) {
            return true;
        }
    }
    return false;
}

} // namespace foundation
