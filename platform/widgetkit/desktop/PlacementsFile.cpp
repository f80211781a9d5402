/*
 * Loads and saves placements as a JSON object holding a "widgets" list. loadPlacements checks the
 * file's type and size before reading it, then parse runs each entry through placementFrom, which
 * fills a placement or returns a Fault. A file unusable as a whole goes to setAside, one with some
 * bad entries to keepTheGood, which saves over it only after copying it. savePlacements does not
 * look at mayWrite, so callers have to heed it themselves.
 */
#include "platform/widgetkit/desktop/PlacementsFile.h"

#include "platform/render/FileOutput.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace widgetkit::desktop {

namespace {

namespace fs = std::filesystem;

// Larger than any real set of placements, small enough that a wrong file cannot exhaust memory.
constexpr std::uintmax_t kLargestFile = 1024 * 1024;
// Positions far outside any desktop are a damaged file, not a placement.
constexpr int kFarthest = 1 << 20;

// A relative value is refused because it would point somewhere else with each working directory.
std::optional<fs::path> absoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || value[0] != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

// Why a field cannot be used, or nothing when it can.
struct Fault {
    std::string field;
    std::string reason;
};

// Nothing returned means success. A missing optional field leaves `out` as it was, but one that is
// present with the wrong type is a fault even when optional.
std::optional<Fault> textField(const nlohmann::json& item, const char* field, bool required,
                               std::string& out) {
    const auto found = item.find(field);
    if (found == item.end()) {
        return required ? std::optional<Fault>(Fault{field, "missing"}) : std::nullopt;
    }
    if (!found->is_string()) {
        return Fault{field, "not a string"};
    }
    out = found->get<std::string>();
    return std::nullopt;
}

// The range is checked on the wide number, before it is narrowed to int: 1048576 is accepted,
// 1048577 is not. A number written as 12.0 is refused too, since the parser holds it as a
// floating-point value.
std::optional<Fault> coordinateField(const nlohmann::json& item, const char* field, int& out) {
    const auto found = item.find(field);
    if (found == item.end()) {
        return Fault{field, "missing"};
    }
    if (!found->is_number_integer()) {
        return Fault{field, "not a whole number"};
    }
    const auto number = found->get<long long>();
    if (number < -kFarthest || number > kFarthest) {
        return Fault{field, "beyond any desktop (more than " + std::to_string(kFarthest) + " points away)"};
    }
    out = static_cast<int>(number);
    return std::nullopt;
}

// One entry of the list, or why it cannot be used.
std::optional<Fault> placementFrom(const nlohmann::json& item, DesktopPlacement& placement) {
    // find() on something other than an object finds nothing, so without this check an entry such
    // as 5 would be reported as lacking its kind.
    if (!item.is_object()) {
        return Fault{"entry", "not an object"};
    }
    std::string family;
    if (auto fault = textField(item, "kind", true, placement.kind)) {
        return fault;
    }
    if (placement.kind.empty()) {
        return Fault{"kind", "empty"};
    }
    if (auto fault = textField(item, "family", true, family)) {
        return fault;
    }
    const std::optional<WidgetFamily> named = familyNamed(family);
    if (!named) {
        return Fault{"family", "unknown size '" + family + "'"};
    }
    placement.family = *named;
    // The braced list is evaluated in full, left to right, before the loop starts, so all five
    // fields are read and the first fault in this order is the one reported: with both x and y
    // missing, that is x. A placement that comes with a fault may be partly filled and must be
    // dropped.
    for (const auto& fault :
         {textField(item, "monitor", true, placement.monitor),
          textField(item, "monitorMake", false, placement.monitorMake),
          textField(item, "monitorModel", false, placement.monitorModel),
          coordinateField(item, "x", placement.x), coordinateField(item, "y", placement.y)}) {
        if (fault) {
            return fault;
        }
    }
    return std::nullopt;
}

struct Parsed {
    DesktopPlacements placements;
    std::vector<std::string> dropped; // one line an entry left out: its index, field and reason
};

std::optional<Parsed> parse(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto widgets = document.find("widgets");
    // Nothing returned condemns the whole file. An empty list is valid and simply gives no
    // placements.
    if (widgets == document.end() || !widgets->is_array()) {
        return std::nullopt;
    }
    Parsed parsed;
    for (std::size_t index = 0; index < widgets->size(); ++index) {
        DesktopPlacement placement;
        if (const std::optional<Fault> fault = placementFrom((*widgets)[index], placement)) {
            // The index is the position in the file, not among the entries kept: if the second of
            // three lacks x, the line reads "widget 1 left out: x: missing" and the first and
            // third are kept.
            parsed.dropped.push_back("widget " + std::to_string(index) + " left out: " + fault->field + ": " +
                                     fault->reason);
            continue;
        }
        parsed.placements.push_back(std::move(placement));
    }
    return parsed;
}

// A name beside the file for keeping it, never one already taken.
fs::path keptName(const fs::path& path) {
    fs::path kept = path;
    kept += ".bad";
    // Tries placements.json.bad, then placements.json.bad.1, .bad.2 and so on, starting from
    // `path` each time so that the suffixes do not pile up.
    for (int n = 1; fs::exists(kept) && n < 1000; ++n) {
        kept = path;
        kept += ".bad.";
        kept += std::to_string(n);
    }
    return kept;
}

// Moves the file aside, never over an earlier one kept for the same reason.
LoadedPlacements setAside(const fs::path& path, const std::string& why) {
    const fs::path kept = keptName(path);
    std::error_code error;
    fs::rename(path, kept, error);
    if (error) {
        return {{},
                {path.string() + ": " + why + "; it could not be kept aside (" + error.message() +
                 "), so placements will not be saved over it"},
                false};
    }
    // mayWrite keeps its default of true: the rename has left the path free, so the next save
    // destroys nothing.
    return {{}, {path.string() + ": " + why + "; kept as " + kept.string() + ", starting with no widgets"}};
}

// Some entries could not be used: the good ones are kept, the whole file is copied aside, and the good
// ones are written back at once, so the next start neither reports nor copies it again.
LoadedPlacements keepTheGood(const fs::path& path, Parsed parsed) {
    LoadedPlacements loaded;
    for (const std::string& line : parsed.dropped) {
        loaded.problems.push_back(path.string() + ": " + line);
    }
    const fs::path kept = keptName(path);
    std::error_code error;
    // Copied rather than moved, so the original stays in place until the good entries replace it.
    // With copy_options::none an existing target is an error, not something to overwrite.
    fs::copy_file(path, kept, fs::copy_options::none, error);
    if (error) {
        loaded.problems.push_back(path.string() + ": could not be kept aside (" + error.message() +
                                  "), so placements will not be saved over it");
        // The good entries are still returned and can be shown; only saving is ruled out, as it
        // would destroy the sole copy of the bad ones.
        loaded.mayWrite = false;
    } else {
        loaded.problems.push_back(path.string() + ": the whole file is kept as " + kept.string());
        // Has to come before the placements are moved out below. If this write fails, mayWrite
        // stays true because the copy exists, and the next load meets the same bad entries again.
        const render::WriteResult written = savePlacements(path, parsed.placements);
        if (!written.ok()) {
            loaded.problems.push_back(written.error());
        }
    }
    loaded.placements = std::move(parsed.placements);
    return loaded;
}

} // namespace

std::optional<fs::path> placementsPath(const std::string& folder) {
    std::optional<fs::path> config = absoluteEnvironment("XDG_CONFIG_HOME");
    if (!config) {
        const std::optional<fs::path> home = absoluteEnvironment("HOME");
        if (!home) {
            return std::nullopt;
        }
        config = *home / ".config";
    }
    return *config / folder / "placements.json";
}

LoadedPlacements loadPlacements(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, which is set for a missing file too; otherwise a first start would be
    // treated as a damaged file.
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    // Symbolic links are followed, so a link to a regular file passes. A folder or a pipe is
    // stopped here, before an attempt to read it could fail or block.
    if (error || status.type() != fs::file_type::regular) {
        return setAside(path, "not a readable file");
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kLargestFile) {
        return setAside(path, "too large to be placements");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened, for instance for lack of permission. An empty file
    // gets past this and is set aside by the parse below.
    if (!in.good() && !in.eof()) {
        return setAside(path, "cannot be read");
    }
    std::optional<Parsed> parsed = parse(text.str());
    if (!parsed) {
        return setAside(path, "not valid placements");
    }
    if (!parsed->dropped.empty()) {
        return keepTheGood(path, std::move(*parsed));
    }
    return {std::move(parsed->placements), {}};
}

render::WriteResult savePlacements(const fs::path& path, const DesktopPlacements& placements) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        return render::WriteResult::failure("cannot make " + path.parent_path().string() + ": " +
                                            error.message());
    }
    // Made an array explicitly: a default json value is null, so saving no placements would write
    // "widgets": null, which parse rejects.
    nlohmann::json widgets = nlohmann::json::array();
    for (const DesktopPlacement& placement : placements) {
        nlohmann::json entry{{"kind", placement.kind},
                             {"family", std::string(name(placement.family))},
                             {"monitor", placement.monitor},
                             {"x", placement.x},
                             {"y", placement.y}};
        // Left out when unknown, so files stay as they were where the toolkit names no screen.
        if (!placement.monitorMake.empty()) {
            entry["monitorMake"] = placement.monitorMake;
        }
        if (!placement.monitorModel.empty()) {
            entry["monitorModel"] = placement.monitorModel;
        }
        widgets.push_back(std::move(entry));
    }
    const std::string text = nlohmann::json{{"widgets", widgets}}.dump(2) + "\n";
    return render::writeFileAtomically(path.string(), render::Bytes(text.begin(), text.end()));
}

} // namespace widgetkit::desktop
