#pragma once

#include "platform/widgetkit/host/Verb.h"

namespace tessaro {

// `check [--json]`: what the widgets would see of widget.json and why, one line a step; exits 0 when
// they would show the file's figures, 1 when not.
widgetkit::host::VerbAction addCheckVerb(CLI::App& app);

} // namespace tessaro
