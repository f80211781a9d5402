#include "platform/widgetkit/host/RequestOptions.h"

#include "platform/widgetkit/canvas/WidgetMetrics.h"

namespace widgetkit::host {

std::shared_ptr<RequestOptions> addRequestOptions(CLI::App& verb) {
    auto options = std::make_shared<RequestOptions>();
    verb.add_flag("--json", options->json, "Print JSON instead of a readable summary");
    verb.add_option_function<std::string>(
            "--family", [options](const std::string& text) { options->family = *familyNamed(text); },
            "The widget size the request is for (default: medium)")
        ->type_name("small|medium|large")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return familyNamed(text) ? std::string()
                                         : "unknown family '" + text + "'; valid: small, medium, large";
            },
            "", "family"));
    return options;
}

TimelineProviderContext requestContext(WidgetFamily family, Presentation presentation) {
    return TimelineProviderContext{presentation == Presentation::gallery, family,
                                   WidgetMetrics::size(family)};
}

} // namespace widgetkit::host
