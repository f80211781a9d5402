#include "platform/widgetkit/host/TimelineState.h"

#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WatchSchedule.h"
#include "platform/widgetkit/host/WidgetEntries.h"

#include <exception>

namespace widgetkit::host {

std::optional<std::string> TimelineState::reload(foundation::Date now) {
    asked_ = true;
    shown_.reset(); // a new timeline is drawn afresh, even when its entries look the same
    try {
        // Its content reads the family from the environment, so one entry serves every size.
        timeline_ =
            widget_->timeline(requestContext(widget_->supportedFamilies().front(), Presentation::widget));
        reloadAt_ = reloadDate(timeline_, now);
    } catch (const std::exception& error) {
        // Keep what is shown and ask again later rather than ending the host.
        reloadAt_ = now.addingTimeInterval(kMinimumReloadInterval);
        return std::string(error.what());
    }
    return std::nullopt;
}

TimelineState::Shown TimelineState::advance(foundation::Date now) {
    const std::optional<std::size_t> current = currentEntryIndex(timeline_, now);
    const bool changed = current != shown_;
    shown_ = current;
    if (!current) {
        return {};
    }
    return {&timeline_.entries[*current], changed};
}

std::optional<foundation::Date> TimelineState::nextEvent(foundation::Date now) const {
    return earliest(reloadAt_, nextEntryDate(timeline_, now));
}

} // namespace widgetkit::host
