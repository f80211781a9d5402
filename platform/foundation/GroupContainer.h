#pragma once

#include "platform/foundation/Bundle.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

// The container folder that an application group shares among its programs:
// ${XDG_DATA_HOME:-$HOME/.local/share}/group-containers/<identifier>/. As in a sandbox, only a group that
// `entitledBundle` lists in its entitlements gets a location, and only when the identifier is a plain
// name (no path may leave the containers folder). Nothing is created; a relative or empty XDG_DATA_HOME
// counts as unset, and without a usable HOME there is no location.
std::optional<std::filesystem::path>
containerURLForSecurityApplicationGroupIdentifier(const Bundle& entitledBundle, std::string_view identifier);

} // namespace foundation
