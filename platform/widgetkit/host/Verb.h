#pragma once

#include "platform/widgetkit/host/HostProgram.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>

namespace widgetkit::host {

struct VerbOutput {
    std::ostream& out;
    std::ostream& err;
};

// What a verb does once the command line has parsed and chosen it; returns the exit code.
using VerbAction = std::function<int(const HostProgram& program, VerbOutput output)>;

// Adds one verb to the command line as a subcommand of `app`, with its own options bound to state the
// returned action owns. The host adds --now to every verb itself.
using VerbInstaller = VerbAction (*)(CLI::App& app);

} // namespace widgetkit::host
