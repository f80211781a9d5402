#include "platform/foundation/Date.h"
#include "platform/render/DisplayListJson.h"
#include "platform/widgetkit/host/EntryOutput.h"
#include "platform/widgetkit/host/Verbs.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetDrawing.h"
#include "platform/widgetkit/host/WidgetOptions.h"

namespace widgetkit::host {

namespace {

// {"kind","family","size":{"width","height"},"commands":[...]}, the commands as the renderer dumps them.
nlohmann::ordered_json layoutJson(const std::string& kind, WidgetFamily family,
                                  const swiftui::DisplayList& list) {
    const nlohmann::json dump = render::displayListJson(list);
    return {{"kind", kind},
            {"family", name(family)},
            {"size", {{"width", dump["size"][0]}, {"height", dump["size"][1]}}},
            {"commands", dump["commands"]}};
}

// One line a command: its op and frame, then its other fields as JSON.
void printReadable(std::ostream& out, const nlohmann::ordered_json& layout) {
    out << layout["kind"].get<std::string>() << ' ' << layout["family"].get<std::string>() << ' '
        << layout["size"]["width"].dump() << " x " << layout["size"]["height"].dump() << '\n';
    for (const auto& command : layout["commands"]) {
        nlohmann::ordered_json rest = nlohmann::ordered_json::object();
        for (const auto& [key, value] : command.items()) {
            if (key != "op" && key != "frame") {
                rest[key] = value;
            }
        }
        out << "  " << command["op"].get<std::string>();
        if (command.contains("frame")) {
            out << ' ' << command["frame"].dump();
        }
        if (!rest.empty()) {
            out << ' ' << rest.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        }
        out << '\n';
    }
}

} // namespace

VerbAction addLayoutVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand("layout", "Print one widget's laid-out display list, in points");
    auto options = addWidgetOptions(*verb);
    auto json = std::make_shared<bool>(false);
    verb->add_flag(
        "--json", *json,
        "Print {\"kind\",\"family\",\"size\":{\"width\",\"height\"},\"commands\":[...]} instead of "
        "one line a command");
    return [options, json](const HostProgram& program, VerbOutput output) {
        const WidgetConfiguration& widget = widgetOfKind(program.widgets, options->kind);
        const WidgetFamily family = supportedFamily(widget, options->family);
        const WidgetEntry entry = requestEntry(widget, family, options->source());
        const nlohmann::ordered_json layout =
            layoutJson(widget.kind(), family, drawWidget(entry, family, foundation::Date::now()));
        if (*json) {
            printJson(output.out, layout);
        } else {
            printReadable(output.out, layout);
        }
        return 0;
    };
}

} // namespace widgetkit::host
