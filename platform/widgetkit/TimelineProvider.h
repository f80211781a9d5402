#pragma once

#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/TimelineEntry.h"
#include "platform/widgetkit/TimelineProviderContext.h"

#include <functional>

namespace widgetkit {

// What the host calls on a provider. Each completion is called exactly once; a provider may call it
// before it returns, on the calling thread.
template <TimelineEntry Entry> using SnapshotCompletion = std::function<void(Entry)>;
template <TimelineEntry Entry> using TimelineCompletion = std::function<void(Timeline<Entry>)>;

template <typename Provider>
concept TimelineProvider = TimelineEntry<typename Provider::Entry> &&
    requires(const Provider& provider, const TimelineProviderContext& context,
             const SnapshotCompletion<typename Provider::Entry>& snapshotDone,
             const TimelineCompletion<typename Provider::Entry>& timelineDone) {
    { provider.placeholder(context) } -> std::same_as<typename Provider::Entry>;
    provider.getSnapshot(context, snapshotDone);
    provider.getTimeline(context, timelineDone);
};

} // namespace widgetkit
