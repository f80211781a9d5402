#pragma once

#include "platform/widgetkit/host/Verb.h"

#include <vector>

namespace widgetkit::host {

VerbAction addPlaceholderVerb(CLI::App& app);
VerbAction addSnapshotVerb(CLI::App& app);
VerbAction addTimelineVerb(CLI::App& app);

// Every verb of the host, in the order --help lists them.
std::vector<VerbInstaller> standardVerbs();

} // namespace widgetkit::host
