#pragma once

#include <string>

namespace widgetkit {

// Where a running widget host answers on the session bus: its well-known name, object and interface
// (the desktop host offers its application id as the name and interface, and its object path).
struct WidgetHostAddress {
    std::string busName;
    std::string objectPath;
    std::string interface;
};

struct ReloadRequest {
    enum class Outcome {
        reloaded, // a host answered
        noHost,   // the bus has no one under the name: nothing shows widgets now
        noBus,    // no session bus to ask on
        failed,   // a host is there but did not answer as asked (see `problem`)
    };
    Outcome outcome = Outcome::noBus;
    std::string problem;
};

// Asks the host at `address` to reload every widget's timeline, as a companion asks the platform's
// widget centre. Never starts a host or a bus: with none there is nothing to reload. Waits a few seconds
// at most for the answer.
ReloadRequest reloadAllTimelines(const WidgetHostAddress& address);

} // namespace widgetkit
