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

std::optional<fs::path> absoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || value[0] != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::optional<int> coordinate(const nlohmann::json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const auto number = value.get<long long>();
    if (number < -kFarthest || number > kFarthest) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<DesktopPlacement> placementFrom(const nlohmann::json& item) {
    if (!item.is_object()) {
        return std::nullopt;
    }
    const auto kind = item.find("kind");
    const auto family = item.find("family");
    const auto monitor = item.find("monitor");
    const auto x = item.find("x");
    const auto y = item.find("y");
    if (kind == item.end() || family == item.end() || monitor == item.end() || x == item.end() ||
        y == item.end() || !kind->is_string() || !family->is_string() || !monitor->is_string()) {
        return std::nullopt;
    }
    const std::optional<WidgetFamily> named = familyNamed(family->get<std::string>());
    const std::optional<int> left = coordinate(*x);
    const std::optional<int> top = coordinate(*y);
    if (!named || !left || !top || kind->get<std::string>().empty()) {
        return std::nullopt;
    }
    return DesktopPlacement{kind->get<std::string>(), *named, monitor->get<std::string>(), *left, *top};
}

std::optional<DesktopPlacements> parse(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto widgets = document.find("widgets");
    if (widgets == document.end() || !widgets->is_array()) {
        return std::nullopt;
    }
    DesktopPlacements placements;
    for (const nlohmann::json& item : *widgets) {
        std::optional<DesktopPlacement> placement = placementFrom(item);
        if (!placement) {
            return std::nullopt;
        }
        placements.push_back(std::move(*placement));
    }
    return placements;
}

// Moves the file aside, never over an earlier one kept for the same reason.
LoadedPlacements setAside(const fs::path& path, const std::string& why) {
    fs::path kept = path;
    kept += ".bad";
    for (int n = 1; fs::exists(kept) && n < 1000; ++n) {
        kept = path;
        kept += ".bad.";
        kept += std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, kept, error);
    if (error) {
        return {{},
                path.string() + ": " + why + "; it could not be kept aside (" + error.message() +
                    "), so placements will not be saved over it",
                false};
    }
    return {{}, path.string() + ": " + why + "; kept as " + kept.string() + ", starting with no widgets"};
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
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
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
    if (!in.good() && !in.eof()) {
        return setAside(path, "cannot be read");
    }
    std::optional<DesktopPlacements> placements = parse(text.str());
    if (!placements) {
        return setAside(path, "not valid placements");
    }
    return {std::move(*placements), std::nullopt};
}

render::WriteResult savePlacements(const fs::path& path, const DesktopPlacements& placements) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        return render::WriteResult::failure("cannot make " + path.parent_path().string() + ": " +
                                            error.message());
    }
    nlohmann::json widgets = nlohmann::json::array();
    for (const DesktopPlacement& placement : placements) {
        widgets.push_back({{"kind", placement.kind},
                           {"family", std::string(name(placement.family))},
                           {"monitor", placement.monitor},
                           {"x", placement.x},
                           {"y", placement.y}});
    }
    const std::string text = nlohmann::json{{"widgets", widgets}}.dump(2) + "\n";
    return render::writeFileAtomically(path.string(), render::Bytes(text.begin(), text.end()));
}

} // namespace widgetkit::desktop
