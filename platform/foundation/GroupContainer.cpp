#include "platform/foundation/GroupContainer.h"

#include "platform/foundation/PlainName.h"

#include <algorithm>
#include <cstdlib>

namespace foundation {

namespace {

// An absolute path from the environment, or nothing; relative values are ignored as the XDG rules say.
std::optional<std::filesystem::path> absolutePathVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::filesystem::path> dataHome() {
    if (auto xdg = absolutePathVariable("XDG_DATA_HOME")) {
        return xdg;
    }
    if (auto home = absolutePathVariable("HOME")) {
        return *home / ".local" / "share";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path>
containerURLForSecurityApplicationGroupIdentifier(const Bundle& entitledBundle, std::string_view identifier) {
    if (!isPlainName(identifier)) {
        return std::nullopt;
    }
    const std::vector<std::string> groups = entitledBundle.applicationGroups();
    if (std::find(groups.begin(), groups.end(), identifier) == groups.end()) {
        return std::nullopt;
    }
    const auto base = dataHome();
    if (!base) {
        return std::nullopt;
    }
    return *base / "group-containers" / std::string(identifier);
}

} // namespace foundation
