#pragma once

#include "platform/widgetkit/bundle/WidgetBundle.h"

#include <string>

namespace widgetkit::desktop {

// Everything the desktop host knows of the program it runs; the program fills it in.
struct DesktopProgram {
    std::string name;          // the command's name in messages
    std::string applicationId; // its name on the session bus: one host per session
    std::string configFolder;  // under the user's configuration folder: where placements are kept
    // The information dictionary key naming the companion application's desktop-file id, opened by a
    // plain click on a widget.
    std::string companionKey;
    TupleWidget widgets = {};
    // An environment variable that, set to anything but "" or "0", times the host's start on stderr.
    std::string startupTraceVariable = {};
};

// Runs the desktop host: exit 0 when it ends (Quit, SIGTERM, SIGINT) or when it handed the request to
// the host already running; 2 for a usage error; 1 when it cannot start.
int runDesktopHost(const DesktopProgram& program, int argc, char** argv);

} // namespace widgetkit::desktop
