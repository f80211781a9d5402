#pragma once

// Reads the entries of a gettext .po or .pot file: enough of the format for the catalogues this project
// writes (msgid, msgstr, their continuation lines, the fuzzy flag), not a general parser.

#include <filesystem>
#include <map>
#include <string>

namespace tessaro::testing {

struct PoEntry {
    std::string translation;
    bool fuzzy = false;
};

// Message id to entry; the header (empty id) is left out.
std::map<std::string, PoEntry> readPoFile(const std::filesystem::path& path);

} // namespace tessaro::testing
