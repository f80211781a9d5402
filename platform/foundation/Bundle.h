#pragma once

#include "platform/foundation/PropertyListValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// A bundle is a folder: its information dictionary is "Info.plist" in it, and its entitlements are
// "<CFBundleName>.entitlements" beside it. Nothing is cached: every question reads the files again, so a
// bundle value is only a place.
class Bundle {
public:
    explicit Bundle(std::filesystem::path bundlePath) : bundlePath_(std::move(bundlePath)) {}

    // The folder that holds the running executable, or nothing when the system will not say where it is.
    static std::optional<Bundle> main();

    const std::filesystem::path& bundlePath() const { return bundlePath_; }

    // The value under `key` in the information dictionary; nothing when the dictionary cannot be read or
    // has no such key.
    std::optional<PropertyListValue> objectForInfoDictionaryKey(std::string_view key) const;

    // The application groups the bundle is entitled to: the texts in the array under
    // "application-groups" of its entitlements. Empty when anything about that is missing or malformed.
    std::vector<std::string> applicationGroups() const;

private:
    std::filesystem::path bundlePath_;
};

} // namespace foundation
