#include "platform/foundation/Bundle.h"

#include "platform/foundation/PlainName.h"
#include "platform/foundation/PropertyList.h"

#include <system_error>

namespace foundation {

std::optional<Bundle> Bundle::main() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute() || !executable.has_parent_path()) {
        return std::nullopt;
    }
    return Bundle(executable.parent_path());
}

std::optional<PropertyListValue> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    const auto dictionary = readPropertyListDictionary(bundlePath_ / "Info.plist");
    if (!dictionary) {
        return std::nullopt;
    }
    const auto found = dictionary->find(key);
    if (found == dictionary->end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> Bundle::applicationGroups() const {
    const auto name = objectForInfoDictionaryKey("CFBundleName");
    const std::string* bundleName = name ? std::get_if<std::string>(&*name) : nullptr;
    // The name becomes part of a path: only a plain file name keeps the read inside the bundle.
    if (bundleName == nullptr || !isPlainName(*bundleName)) {
        return {};
    }
    const auto entitlements = readPropertyListDictionary(bundlePath_ / (*bundleName + ".entitlements"));
    if (!entitlements) {
        return {};
    }
    const auto groups = entitlements->find("application-groups");
    if (groups == entitlements->end()) {
        return {};
    }
    const auto* identifiers = std::get_if<std::vector<std::string>>(&groups->second);
    return identifiers == nullptr ? std::vector<std::string>{} : *identifiers;
}

} // namespace foundation
