#pragma once

#include "platform/widgetkit/TimelineEntry.h"
#include "platform/widgetkit/TimelineReloadPolicy.h"

#include <utility>
#include <vector>

namespace widgetkit {

// The entries a provider hands the host, in date order, and when to ask again.
template <TimelineEntry Entry> class Timeline {
public:
    Timeline(std::vector<Entry> entries, TimelineReloadPolicy policy)
        : entries_(std::move(entries)), policy_(std::move(policy)) {}

    const std::vector<Entry>& entries() const { return entries_; }
    const TimelineReloadPolicy& policy() const { return policy_; }

private:
    std::vector<Entry> entries_;
    TimelineReloadPolicy policy_;
};

} // namespace widgetkit
