#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <span>
#include <string>

namespace widgetkit::desktop {

// What the desktop host was asked to do on its command line.
struct DesktopOptions {
    bool help = false;
    bool version = false;
    std::optional<foundation::Date> now; // --now: the clock starts at this instant and runs on
    struct Add {
        std::string kind;
        std::string family;
    };
    std::optional<Add> add; // --add KIND FAMILY: place this widget at a free spot
    // --session: started with the session (unit, autostart); when a host already runs, nothing to do.
    bool session = false;
};

struct ParsedDesktopOptions {
    std::optional<DesktopOptions> options;
    std::string error; // what was wrong, when there are no options
};

// Reads the arguments after the program's name.
ParsedDesktopOptions parseDesktopOptions(std::span<const std::string> arguments);

// The text of --help for a program of `name`.
std::string desktopUsage(const std::string& name);

} // namespace widgetkit::desktop
