#include "platform/widgetkit/host/EntryOutput.h"
#include "platform/widgetkit/host/Verbs.h"
#include "platform/widgetkit/host/WidgetChoice.h"

namespace widgetkit::host {

namespace {

nlohmann::ordered_json widgetJson(const WidgetConfiguration& widget) {
    nlohmann::ordered_json families = nlohmann::ordered_json::array();
    for (const WidgetFamily family : widget.supportedFamilies()) {
        families.push_back(name(family));
    }
    return {{"kind", widget.kind()},
            {"displayName", widget.configurationDisplayName().resolved()},
            {"description", widget.description().resolved()},
            {"families", std::move(families)}};
}

} // namespace

VerbAction addListVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand("list", "List the widgets the gallery offers, with their sizes");
    auto json = std::make_shared<bool>(false);
    verb->add_flag("--json", *json,
                   "Print [{\"kind\",\"displayName\",\"description\",\"families\":[...]}] instead of a "
                   "readable list");
    return [json](const HostProgram& program, VerbOutput output) {
        if (*json) {
            nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
            for (const WidgetConfiguration& widget : program.widgets) {
                widgets.push_back(widgetJson(widget));
            }
            printJson(output.out, widgets);
            return 0;
        }
        for (const WidgetConfiguration& widget : program.widgets) {
            output.out << widget.kind() << ": " << widget.configurationDisplayName().resolved() << '\n'
                       << "  " << widget.description().resolved() << '\n'
                       << "  families: " << familyList(widget.supportedFamilies()) << '\n';
        }
        return 0;
    };
}

} // namespace widgetkit::host
