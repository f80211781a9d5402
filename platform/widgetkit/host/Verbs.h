#pragma once

#include "platform/widgetkit/host/Verb.h"

#include <vector>

namespace widgetkit::host {

VerbAction addPlaceholderVerb(CLI::App& app);
VerbAction addSnapshotVerb(CLI::App& app);
VerbAction addTimelineVerb(CLI::App& app);
VerbAction addListVerb(CLI::App& app);
VerbAction addRenderVerb(CLI::App& app);
VerbAction addLayoutVerb(CLI::App& app);
VerbAction addGalleryVerb(CLI::App& app);
VerbAction addWatchVerb(CLI::App& app);

// Every verb of the host, in the order --help lists them.
std::vector<VerbInstaller> standardVerbs();

} // namespace widgetkit::host
