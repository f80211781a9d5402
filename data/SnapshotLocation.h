#pragma once

#include "platform/foundation/Bundle.h"

#include <filesystem>
#include <optional>

namespace tessaro {

// Where the loader looks for "widget.json" for `bundle` (its setting, its entitled group's container),
// whether or not the file is there; nothing when the way ends before a container.
std::optional<std::filesystem::path> snapshotFileLocation(const foundation::Bundle& bundle);

} // namespace tessaro
