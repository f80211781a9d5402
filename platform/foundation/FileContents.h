#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace foundation {

// A widget extension lives under a memory limit of about 30 MB; no file it reads may take more than this.
inline constexpr std::size_t kMaximumFileSize = 16 * 1024 * 1024;

// The whole content of a regular file (a symbolic link is followed to what it names), or nothing when
// the path names no regular file (a directory, FIFO, socket or device), cannot be read, or holds more
// than `maximumSize` bytes. Never blocks on a FIFO and never reads past the limit, even when the file
// grows while it is read.
std::optional<std::string> contentsOfFile(const std::filesystem::path& path,
                                          std::size_t maximumSize = kMaximumFileSize);

} // namespace foundation
