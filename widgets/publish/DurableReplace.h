#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// Puts `contents` at `file` so that every reader sees either the old file or the new one, whole, and the
// new one survives a crash once this returns: a temporary file in the same folder (mode 0600, the
// user's only), written and flushed to disk, renamed over `file`, then the folder flushed so the rename
// is kept. Two writers at once leave one of their files, whole. On failure (a full disk, a read-only
// folder) the temporary is removed, `file` is as it was, and the answer says why.
std::optional<std::string> replaceFileDurably(const std::filesystem::path& file, std::string_view contents);

} // namespace tessaro
