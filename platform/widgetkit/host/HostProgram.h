#pragma once

#include "platform/widgetkit/host/HostedProvider.h"

#include <string>

namespace widgetkit::host {

// Everything the host knows of the program it runs; the program fills it in and hands it to runHost.
struct HostProgram {
    std::string name;        // the command's name in usage texts
    std::string description; // one line for --help
    HostedProvider provider;
};

} // namespace widgetkit::host
