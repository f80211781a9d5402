#include "widgets/CheckVerb.h"

#include "data/SnapshotCheck.h"
#include "platform/widgetkit/host/EntryOutput.h"

namespace tessaro {

namespace {

nlohmann::ordered_json checkJson(const SnapshotCheck& check) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const CheckStep& step : check.steps) {
        steps.push_back({{"step", step.name}, {"ok", step.ok}, {"detail", step.detail}});
    }
    nlohmann::ordered_json json = {{"shows", check.shows}, {"steps", std::move(steps)}};
    if (check.fault) {
        json["fault"] = {{"path", check.fault->path},
                         {"reason", check.fault->reason},
                         {"line", check.fault->line},
                         {"column", check.fault->column},
                         {"offset", check.fault->offset}};
    }
    return json;
}

} // namespace

widgetkit::host::VerbAction addCheckVerb(CLI::App& app) {
    CLI::App* verb =
        app.add_subcommand("check", "Say whether the widgets can read widget.json, and if not, why");
    auto json = std::make_shared<bool>(false);
    verb->add_flag("--json", *json,
                   "Print {\"shows\",\"steps\":[{\"step\",\"ok\",\"detail\"}],\"fault\":{\"path\",\"reason\","
                   "\"line\",\"column\",\"offset\"}} instead of lines");
    verb->footer("Goes the widgets' way, one line a step: the bundle folder, the TessaroAppGroup setting in "
                 "Info.plist, the entitlement, the group container, the file, and its contents (for a file "
                 "that does not decode, the first fault with its place). Exits 0 when the widgets show the "
                 "file's figures, 1 when they show their empty state.");
    return [json](const widgetkit::host::HostProgram&, widgetkit::host::VerbOutput output) {
        const SnapshotCheck check = checkSnapshot(foundation::Bundle::main());
        if (*json) {
            widgetkit::host::printJson(output.out, checkJson(check));
        } else {
            for (const CheckStep& step : check.steps) {
                output.out << step.name << ": " << step.detail << '\n';
            }
            output.out << (check.shows ? "result: the widgets show this file's figures\n"
                                       : "result: the widgets show their empty state\n");
        }
        return check.shows ? 0 : 1;
    };
}

} // namespace tessaro
