#pragma once

#include "platform/widgetkit/host/Verb.h"

namespace tessaro {

// `publish [FILE|-]`: the companion's side of widget.json. Checks the text with the widgets' own
// decoder, puts it whole into the group container, and asks a running desktop host to reload.
widgetkit::host::VerbAction addPublishVerb(CLI::App& app);

} // namespace tessaro
