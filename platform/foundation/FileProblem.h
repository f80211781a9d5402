#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace foundation {

// Why `contentsOfFile(path, maximumSize)` gave nothing, in words for a person: "missing", "not a regular
// file (a directory)", "too large: 20000000 bytes, at most 16777216", "unreadable: Permission denied".
// Asked after the read failed, so the answer describes the file as it is now; when nothing is wrong any
// more it says the file changed while it was read.
std::string whyFileIsUnreadable(const std::filesystem::path& path, std::size_t maximumSize);

} // namespace foundation
