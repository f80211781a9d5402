#pragma once

#include "platform/foundation/Date.h"

#include <optional>

namespace widgetkit {

// When the host asks the provider for the next timeline.
class TimelineReloadPolicy {
public:
    enum class Kind { atEnd, after, never };

    // After the last entry's date.
    static TimelineReloadPolicy atEnd() { return TimelineReloadPolicy(Kind::atEnd, std::nullopt); }
    // No earlier than `date`; the host may choose to ask later.
    static TimelineReloadPolicy after(foundation::Date date) {
        return TimelineReloadPolicy(Kind::after, date);
    }
    // Only when the program asks for it.
    static TimelineReloadPolicy never() { return TimelineReloadPolicy(Kind::never, std::nullopt); }

    Kind kind() const { return kind_; }
    // The date of an `after` policy; nothing for the others.
    std::optional<foundation::Date> date() const { return date_; }

    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;

private:
    TimelineReloadPolicy(Kind kind, std::optional<foundation::Date> date) : kind_(kind), date_(date) {}

    Kind kind_;
    std::optional<foundation::Date> date_;
};

} // namespace widgetkit
