#include "tests/languages/PoFile.h"

#include <fstream>
#include <string_view>

namespace tessaro::testing {

namespace {

// The text between the first and the last quote of a line, its escapes undone.
std::string unquoted(std::string_view line) {
    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    std::string text;
    if (first == std::string_view::npos || last <= first) {
        return text;
    }
    for (std::size_t i = first + 1; i < last; ++i) {
        if (line[i] == '\\' && i + 1 < last) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i];
        } else {
            text += line[i];
        }
    }
    return text;
}

} // namespace

std::map<std::string, PoEntry> readPoFile(const std::filesystem::path& path) {
    std::map<std::string, PoEntry> entries;
    std::ifstream in(path);
    std::string line;
    std::string id;
    PoEntry entry;
    bool fuzzy = false;
    std::string* continued = nullptr;
    const auto finish = [&] {
        if (!id.empty()) {
            entries[id] = entry;
        }
        id.clear();
        entry = {};
        continued = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
            fuzzy = true;
        } else if (line.rfind("msgid ", 0) == 0) {
            finish();
            id = unquoted(line);
            entry.fuzzy = fuzzy;
            fuzzy = false;
            continued = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            entry.translation = unquoted(line);
            continued = &entry.translation;
        } else if (!line.empty() && line[0] == '"' && continued != nullptr) {
            *continued += unquoted(line);
        }
    }
    finish();
    return entries;
}

std::vector<std::string> shippedLanguages(const std::filesystem::path& source) {
    std::vector<std::string> found;
    std::ifstream in(source / "po/LINGUAS");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace tessaro::testing
