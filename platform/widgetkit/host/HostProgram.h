#pragma once

#include "platform/widgetkit/bundle/WidgetBundle.h"
#include "platform/widgetkit/host/HostedProvider.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace widgetkit::host {

// Everything the host knows of the program it runs; the program fills it in and hands it to runHost.
struct HostProgram {
    std::string name;        // the command's name in usage texts
    std::string description; // one line for --help
    HostedProvider provider;
    // The bundle's widgets, in the order the gallery lists them: what list, render, layout, gallery and
    // watch show.
    TupleWidget widgets = {};
    // The file the provider reads its data from, when it has one: a live host follows it and asks for
    // new timelines as soon as it changes (the platform's "reload all timelines").
    std::function<std::optional<std::filesystem::path>()> dataFile = {};
    std::string version = {}; // for --version; none when empty
};

} // namespace widgetkit::host
