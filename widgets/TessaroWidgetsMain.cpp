// The bundle's entry: the widget host runs Tessaro's widgets and provider, and prints entries with the
// snapshot in the shape of the shared file.
#include "data/SnapshotJson.h"
#include "data/SnapshotLocation.h"
#include "data/SnapshotSummary.h"
#include "platform/widgetkit/host/Host.h"
#include "platform/widgetkit/host/Verbs.h"
#include "timeline/Provider.h"
#include "widgets/CheckVerb.h"
#include "widgets/TessaroWidgets.h"
#include "widgets/publish/PublishVerb.h"
#include "widgets/statusbar/BarVerb.h"

#include <clocale>
#include <iostream>

namespace tessaro {

namespace {

widgetkit::host::EntryDescription describe(const Entry& entry) {
    widgetkit::host::EntryDescription description;
    if (!entry.snapshot) {
        description.fields["snapshot"] = nullptr;
        description.summary = {"snapshot: none (no readable widget.json in the group container)"};
        return description;
    }
    description.fields["snapshot"] = snapshotJson(*entry.snapshot);
    description.summary.push_back("snapshot:");
    for (const std::string& line : snapshotSummary(*entry.snapshot)) {
        description.summary.push_back("  " + line);
    }
    return description;
}

} // namespace

int TessaroWidgets::main(int argc, char** argv) {
    // Translations follow the user's language; numbers, and everything else the C library formats,
    // keep the C conventions (amounts are always written the en_US way by ICU anyway).
    std::setlocale(LC_MESSAGES, "");
    const widgetkit::host::HostProgram program{
        "tessaro-widgets",
        "Tessaro widgets: this month's spend on developer services, as the widget host shows it",
        widgetkit::host::hostedProvider<Provider>(Provider{}, &describe),
        TessaroWidgets().body(),
        [] {
            const auto bundle = foundation::Bundle::main();
            return bundle ? snapshotFileLocation(*bundle) : std::nullopt;
        },
        TESSARO_VERSION,
    };
    auto verbs = widgetkit::host::standardVerbs();
    verbs.push_back(&addCheckVerb);
    verbs.push_back(&addBarVerb);
    verbs.push_back(&addPublishVerb);
    return widgetkit::host::runHost(program, verbs, argc, argv, std::cout, std::cerr);
}

} // namespace tessaro
