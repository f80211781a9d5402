#include "platform/foundation/PropertyList.h"

#include "platform/foundation/BinaryPropertyListText.h"
#include "platform/foundation/FileContents.h"

#include <cstdlib>
#include <memory>
#include <plist/plist.h>

namespace foundation {

namespace {

constexpr std::size_t kMaximumPropertyListSize = 1024 * 1024;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Whole, NUL bytes included: a text cut at its first NUL would be another, shorter value than the one
// written (a binary property list can hold one), and would pass checks the whole text fails.
std::string stringValue(plist_t node) {
    std::uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    return value == nullptr ? std::string{} : std::string(value, static_cast<std::size_t>(length));
}

PropertyListValue convert(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return stringValue(node);
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_ARRAY: {
        std::vector<std::string> texts;
        const std::uint32_t count = plist_array_get_size(node);
        for (std::uint32_t i = 0; i < count; ++i) {
            plist_t item = plist_array_get_item(node, i);
            if (plist_get_node_type(item) != PLIST_STRING) {
                return OtherPropertyListValue{};
            }
            texts.push_back(stringValue(item));
        }
        return texts;
    }
    default:
        return OtherPropertyListValue{};
    }
}

} // namespace

std::optional<PropertyListDictionary> readPropertyListDictionary(const std::filesystem::path& path) {
    const std::optional<std::string> contents = contentsOfFile(path, kMaximumPropertyListSize);
    if (!contents || contents->empty() || binaryPropertyListHoldsTextWithNul(*contents)) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(contents->data(), static_cast<std::uint32_t>(contents->size()), &root);
    const PlistPtr owner(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return std::nullopt;
    }

    PropertyListDictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root, iterator, &key, &value);
        if (key == nullptr) {
            break;
        }
        if (value != nullptr) {
            dictionary.emplace(key, convert(value));
        }
        std::free(key);
    }
    std::free(iterator);
    return dictionary;
}

} // namespace foundation
