#pragma once

#include "platform/widgetkit/TimelineProviderContext.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace widgetkit::host {

// The options every verb that asks the provider for entries shares: --json and --family.
struct RequestOptions {
    bool json = false;
    WidgetFamily family = WidgetFamily::systemMedium;
};

std::shared_ptr<RequestOptions> addRequestOptions(CLI::App& verb);

enum class Presentation { widget, gallery };

// The context the host passes for a request in `family`.
TimelineProviderContext requestContext(WidgetFamily family, Presentation presentation);

} // namespace widgetkit::host
