#pragma once

#include "platform/widgetkit/host/HostProgram.h"
#include "platform/widgetkit/host/Verb.h"

#include <ostream>
#include <span>

namespace widgetkit::host {

// Runs the host's command line for `program`: one verb of `verbs`, each with --help and --now. Exit
// codes: 0 done, 1 the request failed or the output could not be written, 2 a usage error (with what
// is valid). Never throws.
int runHost(const HostProgram& program, std::span<const VerbInstaller> verbs, int argc,
            const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace widgetkit::host
