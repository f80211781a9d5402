#include "platform/widgetkit/host/EntryOutput.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

VerbAction addSnapshotVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand("snapshot", "Print the entry for a transient display of a widget");
    auto options = addRequestOptions(*verb);
    auto gallery = std::make_shared<bool>(false);
    verb->add_flag("--gallery", *gallery, "Ask as the widget gallery does (a sample when there is no data)");
    return [options, gallery](const HostProgram& program, VerbOutput output) {
        const Presentation presentation = *gallery ? Presentation::gallery : Presentation::widget;
        const HostedEntry entry = program.provider.snapshot(requestContext(options->family, presentation));
        printEntry(output.out, entry, options->json ? EntryForm::json : EntryForm::summary);
        return 0;
    };
}

} // namespace widgetkit::host
