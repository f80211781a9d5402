#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro {

// Makes the group's container folder when it is missing, as the platform makes one on first use: the
// folders above it as usual, the container itself the user's only (0700). One already there, or a link
// to a folder, is left as it is. Nothing, or why it cannot be made.
std::optional<std::string> makeContainerFolder(const std::filesystem::path& container);

} // namespace tessaro
