#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace foundation {

// A point in time, kept in microseconds since 1970-01-01T00:00:00Z (more than the millisecond the
// shared file carries, so nothing read is ever rounded).
class Date {
public:
    using Duration = std::chrono::microseconds;
    using TimePoint = std::chrono::sys_time<Duration>;

    constexpr Date() = default;
    constexpr explicit Date(TimePoint time) : time_(time) {}

    static constexpr Date fromMillisecondsSince1970(std::int64_t ms) {
        return Date(TimePoint(std::chrono::milliseconds(ms)));
    }

    // The current time: the system clock, or the instant the host fixed with fixClock().
    static Date now();

    constexpr TimePoint timePoint() const { return time_; }
    constexpr std::int64_t microsecondsSince1970() const { return time_.time_since_epoch().count(); }
    std::int64_t millisecondsSince1970() const;

    // Adds a number of seconds; a non-finite or out-of-range interval saturates instead of overflowing.
    Date addingTimeInterval(double seconds) const;
    // Seconds from `other` to this date (positive when this date is later).
    double timeIntervalSince(Date other) const;

    friend constexpr auto operator<=>(Date, Date) = default;

private:
    TimePoint time_{};
};

// Fixes what Date::now() answers for the rest of the process, so that a run can be reproduced.
// The host calls it once, at start-up, before any request; it is never changed afterwards.
void fixClock(Date instant);

} // namespace foundation
