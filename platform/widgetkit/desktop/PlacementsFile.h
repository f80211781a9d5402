#pragma once

#include "platform/render/WriteResult.h"
#include "platform/widgetkit/desktop/DesktopPlacement.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace widgetkit::desktop {

// Where the placements live: ${XDG_CONFIG_HOME:-$HOME/.config}/<folder>/placements.json. A relative or
// empty XDG_CONFIG_HOME counts as unset; without a usable HOME there is no location.
std::optional<std::filesystem::path> placementsPath(const std::string& folder);

struct LoadedPlacements {
    DesktopPlacements placements;
    // What to log, a line each: why the file or some of its entries could not be used, and where the
    // whole file was kept (".bad" beside it, never over an earlier one). Empty when all was well.
    std::vector<std::string> problems;
    // False when a damaged file could not be kept aside: it must then not be saved over.
    bool mayWrite = true;
};

// Reads the placements. A missing file is no placements and no problem. A file that cannot be read or
// is not the expected JSON is moved aside whole, and the host starts with none. A file whose list holds
// some entries with a missing or mistyped field keeps the others: each entry left out is named (its
// index, field and reason), the whole file is copied aside, and the good entries are written back.
LoadedPlacements loadPlacements(const std::filesystem::path& path);

// Writes the placements whole (temporary file, then rename), making the folder when missing.
render::WriteResult savePlacements(const std::filesystem::path& path, const DesktopPlacements& placements);

} // namespace widgetkit::desktop
