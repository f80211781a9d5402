#pragma once

#include "platform/widgetkit/host/Verb.h"

namespace tessaro {

// `bar [--format waybar|i3blocks|plain] [--follow]`: the month at a glance for a status bar; with
// --follow it stays running and prints a new line whenever what the bar shows changes.
widgetkit::host::VerbAction addBarVerb(CLI::App& app);

} // namespace tessaro
