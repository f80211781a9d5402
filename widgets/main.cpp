// The program's entry: the widget host runs Tessaro's provider, and prints its entries with the
// snapshot in the shape of the shared file.
#include "data/SnapshotJson.h"
#include "data/SnapshotSummary.h"
#include "platform/widgetkit/host/Host.h"
#include "platform/widgetkit/host/Verbs.h"
#include "timeline/Provider.h"

#include <iostream>

namespace {

widgetkit::host::EntryDescription describe(const tessaro::Entry& entry) {
    widgetkit::host::EntryDescription description;
    if (!entry.snapshot) {
        description.fields["snapshot"] = nullptr;
        description.summary = {"snapshot: none (no readable widget.json in the group container)"};
        return description;
    }
    description.fields["snapshot"] = tessaro::snapshotJson(*entry.snapshot);
    description.summary.push_back("snapshot:");
    for (const std::string& line : tessaro::snapshotSummary(*entry.snapshot)) {
        description.summary.push_back("  " + line);
    }
    return description;
}

} // namespace

int main(int argc, char** argv) {
    const widgetkit::host::HostProgram program{
        "tessaro-widgets",
        "Tessaro widgets: this month's spend on developer services, as the widget host shows it",
        widgetkit::host::hostedProvider<tessaro::Provider>(tessaro::Provider{}, &describe),
    };
    const auto verbs = widgetkit::host::standardVerbs();
    return widgetkit::host::runHost(program, verbs, argc, argv, std::cout, std::cerr);
}
