#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace foundation {

// The whole content of a regular file of at most `maximumSize` bytes, as one version of it: nothing
// when the file changed while it was read. A writer that rewrites the file in place, or truncates it
// and writes again, can otherwise be caught halfway, and the read would hold old and new bytes mixed.
// Changed means: the path named another file at the end than at the start, or the file's size,
// modification or change time moved between opening it and the end of the read, or a second read of
// it gave other bytes (a write in progress leaves the times alone after its start). The caller treats
// nothing as no file and reads again later; a file replaced by renaming a new one over it is read whole.
std::optional<std::string> contentsOfSteadyFile(const std::filesystem::path& path, std::size_t maximumSize);

} // namespace foundation
