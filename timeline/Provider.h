#pragma once

#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "platform/widgetkit/TimelineProviderContext.h"
#include "timeline/Entry.h"

namespace tessaro {

// The one provider all three widgets share. It keeps nothing: every request reads the clock and the
// shared file afresh, and every completion is called on the calling thread before the call returns.
class Provider {
public:
    using Entry = tessaro::Entry;

    // How long a timeline stays current before the host asks again.
    static constexpr double kReloadInterval = 900;

    // Now, with the sample; the shared file is not read.
    Entry placeholder(const widgetkit::TimelineProviderContext& context) const;
    // Now, with the loaded snapshot; in the gallery (`isPreview`) the sample stands in for a missing one.
    void getSnapshot(const widgetkit::TimelineProviderContext& context,
                     const widgetkit::SnapshotCompletion<Entry>& completion) const;
    // One entry (now, with whatever loading gives, never the sample), reloaded at least 900 s later.
    void getTimeline(const widgetkit::TimelineProviderContext& context,
                     const widgetkit::TimelineCompletion<Entry>& completion) const;
};

static_assert(widgetkit::TimelineProvider<Provider>);

} // namespace tessaro
