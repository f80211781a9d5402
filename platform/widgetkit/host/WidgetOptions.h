#pragma once

#include "platform/widgetkit/host/WidgetEntries.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace widgetkit::host {

// What render and layout share: KIND FAMILY and which answer of the provider to draw.
struct WidgetOptions {
    std::string kind;
    std::string family;
    bool gallery = false;
    bool placeholder = false;

    EntrySource source() const;
};

std::shared_ptr<WidgetOptions> addWidgetOptions(CLI::App& verb);

} // namespace widgetkit::host
