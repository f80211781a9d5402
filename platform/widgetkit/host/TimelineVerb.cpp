#include "platform/foundation/ISO8601.h"
#include "platform/widgetkit/host/EntryOutput.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

namespace {

void printPolicy(std::ostream& out, const TimelineReloadPolicy& policy) {
    switch (policy.kind()) {
    case TimelineReloadPolicy::Kind::after:
        out << "reload after: " << foundation::internetDateTime(*policy.date()) << '\n';
        return;
    case TimelineReloadPolicy::Kind::atEnd:
        out << "reload: after the last entry\n";
        return;
    case TimelineReloadPolicy::Kind::never:
        break;
    }
    out << "reload: never\n";
}

} // namespace

VerbAction addTimelineVerb(CLI::App& app) {
    CLI::App* verb =
        app.add_subcommand("timeline", "Print the timeline a placed widget would show, and its reload");
    auto options = addRequestOptions(*verb);
    return [options](const HostProgram& program, VerbOutput output) {
        const HostedTimeline timeline =
            program.provider.timeline(requestContext(options->family, Presentation::widget));
        if (options->json) {
            printJson(output.out, timelineJson(timeline));
            return 0;
        }
        output.out << "entries: " << timeline.entries.size() << '\n';
        for (const HostedEntry& entry : timeline.entries) {
            printEntrySummary(output.out, entry, 2);
        }
        printPolicy(output.out, timeline.policy);
        return 0;
    };
}

} // namespace widgetkit::host
