#pragma once

#include "platform/foundation/Date.h"
#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <cstddef>
#include <optional>
#include <string>

namespace widgetkit::host {

// One widget's timeline as a live host keeps it: asked for on first use, again at the reload date its
// policy names (never sooner than kMinimumReloadInterval after the request), and on demand. Which entry
// is shown follows the clock. Shared by every live host, whatever it draws onto.
class TimelineState {
public:
    explicit TimelineState(const WidgetConfiguration& widget) : widget_(&widget) {}

    const WidgetConfiguration& widget() const { return *widget_; }

    // Whether the timeline is to be asked for at `now`: never asked yet, its reload date has come, or a
    // reload was requested.
    bool reloadDue(foundation::Date now) const { return !asked_ || (reloadAt_ && now >= *reloadAt_); }

    // Asks the provider for a fresh timeline (one request, whatever the number of places it is shown).
    // A request that fails keeps what is shown and is tried again a minimum interval later; the failure
    // is answered.
    std::optional<std::string> reload(foundation::Date now);

    // Makes the next update ask again, as the companion asks when its data changed.
    void requestReload() { asked_ = false; }

    struct Shown {
        const WidgetEntry* entry = nullptr; // nothing while the timeline has no entries
        bool changed = false;               // another entry than before, or a new timeline
    };
    // The entry to show at `now`: the last whose date has come, else the first.
    Shown advance(foundation::Date now);

    // When the timeline next needs the host: its reload date or the next entry's date.
    std::optional<foundation::Date> nextEvent(foundation::Date now) const;

private:
    const WidgetConfiguration* widget_;
    WidgetTimeline timeline_{{}, TimelineReloadPolicy::never()};
    bool asked_ = false;
    std::optional<foundation::Date> reloadAt_;
    std::optional<std::size_t> shown_;
};

} // namespace widgetkit::host
