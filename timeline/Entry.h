#pragma once

#include "data/Snapshot.h"
#include "platform/foundation/Date.h"
#include "platform/widgetkit/TimelineEntry.h"

#include <optional>

namespace tessaro {

// What one widget shows from `date` on: a snapshot, or none when the shared file was missing, unreadable
// or did not decode (the widgets then draw their empty state).
struct Entry {
    foundation::Date date;
    std::optional<Snapshot> snapshot;

    friend bool operator==(const Entry&, const Entry&) = default;
};

static_assert(widgetkit::TimelineEntry<Entry>);

} // namespace tessaro
