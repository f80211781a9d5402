#pragma once

// Reads the entries of a gettext .po or .pot file: enough of the format for the catalogues this project
// writes (msgid, msgstr, their continuation lines, the fuzzy flag), not a general parser.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessaro::testing {

struct PoEntry {
    std::string translation;
    bool fuzzy = false;
};

// Message id to entry; the header (empty id) is left out.
std::map<std::string, PoEntry> readPoFile(const std::filesystem::path& path);

// The languages with a catalogue, as po/LINGUAS under the source folder `source` lists them.
std::vector<std::string> shippedLanguages(const std::filesystem::path& source);

} // namespace tessaro::testing
