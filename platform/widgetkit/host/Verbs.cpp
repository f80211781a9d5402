#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

std::vector<VerbInstaller> standardVerbs() {
    return {
        &addPlaceholderVerb,
        &addSnapshotVerb,
        &addTimelineVerb,
    };
}

} // namespace widgetkit::host
