#pragma once

#include "platform/render/WriteResult.h"
#include "platform/widgetkit/desktop/DesktopPlacement.h"

#include <filesystem>
#include <optional>
#include <string>

namespace widgetkit::desktop {

// Where the placements live: ${XDG_CONFIG_HOME:-$HOME/.config}/<folder>/placements.json. A relative or
// empty XDG_CONFIG_HOME counts as unset; without a usable HOME there is no location.
std::optional<std::filesystem::path> placementsPath(const std::string& folder);

struct LoadedPlacements {
    DesktopPlacements placements;
    // Set when the file existed but could not be used: it has been moved aside to `keptAs` (".bad"
    // beside it) so that it is never overwritten, and the host starts with no placements.
    std::optional<std::string> problem;
    // False when such a file could not be moved aside: it must then not be saved over.
    bool mayWrite = true;
};

// Reads the placements. A missing file is no placements and no problem. A file that cannot be read,
// is not the expected JSON, or holds a placement with a missing or mistyped field is moved aside
// whole, never partly used.
LoadedPlacements loadPlacements(const std::filesystem::path& path);

// Writes the placements whole (temporary file, then rename), making the folder when missing.
render::WriteResult savePlacements(const std::filesystem::path& path, const DesktopPlacements& placements);

} // namespace widgetkit::desktop
