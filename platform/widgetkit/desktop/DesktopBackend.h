#pragma once

#include "platform/widgetkit/desktop/BackendChoice.h"

namespace widgetkit::desktop {

// Chooses before the toolkit starts (see chooseBackend), from what the session's displays answer, and
// sets the toolkit to it: GDK_BACKEND is set to the choice for the toolkit's start; the caller puts
// back the user's value (or its absence) once the display is open, for the programs the host starts.
BackendChoice chooseDesktopBackend();

} // namespace widgetkit::desktop
