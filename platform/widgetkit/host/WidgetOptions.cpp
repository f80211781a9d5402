#include "platform/widgetkit/host/WidgetOptions.h"

namespace widgetkit::host {

EntrySource WidgetOptions::source() const {
    if (gallery) {
        return EntrySource::gallery;
    }
    return placeholder ? EntrySource::placeholder : EntrySource::timeline;
}

std::shared_ptr<WidgetOptions> addWidgetOptions(CLI::App& verb) {
    auto options = std::make_shared<WidgetOptions>();
    verb.add_option("KIND", options->kind, "The widget's kind, as `list` prints it")->required();
    verb.add_option("FAMILY", options->family, "The size: small, medium, large or its system name")
        ->required();
    CLI::Option* gallery =
        verb.add_flag("--gallery", options->gallery,
                      "Draw the widget gallery's snapshot (the file's data, or a sample when there is none)");
    CLI::Option* placeholder =
        verb.add_flag("--placeholder", options->placeholder, "Draw the placeholder shown before any content");
    gallery->excludes(placeholder);
    placeholder->excludes(gallery);
    verb.footer("Without --gallery or --placeholder the widget shows its timeline's current entry, as a "
                "placed widget does.");
    return options;
}

} // namespace widgetkit::host
