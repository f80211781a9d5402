#include "platform/widgetkit/host/EntryOutput.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

VerbAction addPlaceholderVerb(CLI::App& app) {
    CLI::App* verb =
        app.add_subcommand("placeholder", "Print the entry shown while a widget has no content yet");
    auto options = addRequestOptions(*verb);
    return [options](const HostProgram& program, VerbOutput output) {
        const HostedEntry entry =
            program.provider.placeholder(requestContext(options->family, Presentation::widget));
        printEntry(output.out, entry, options->json ? EntryForm::json : EntryForm::summary);
        return 0;
    };
}

} // namespace widgetkit::host
