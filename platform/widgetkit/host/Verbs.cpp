#include "platform/widgetkit/host/Verbs.h"

namespace widgetkit::host {

std::vector<VerbInstaller> standardVerbs() {
    return {
        &addPlaceholderVerb, &addSnapshotVerb, &addTimelineVerb, &addListVerb,
        &addRenderVerb,      &addLayoutVerb,   &addGalleryVerb,  &addWatchVerb,
    };
}

} // namespace widgetkit::host
