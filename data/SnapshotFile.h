#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaro {

// The largest widget.json read. A real one is a few kilobytes (a fortnight of amounts, a handful of
// categories and sources); this leaves fifty times that for long names and long lists, while the
// snapshot decoded from it stays near a megabyte, however it is made up (about 130,000 amounts at
// most), so every widget and verb stays far inside an extension's memory.
inline constexpr std::size_t kMaximumSnapshotFileSize = 256 * 1024;

// The bytes of widget.json at `path`, or nothing when there is no regular file there, it is larger
// than kMaximumSnapshotFileSize, or it changed while it was read (a writer was at work: reading again
// once it is done gives the whole new file).
std::optional<std::string> readSnapshotFile(const std::filesystem::path& path);

} // namespace tessaro
