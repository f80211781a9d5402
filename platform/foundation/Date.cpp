#include "platform/foundation/Date.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace foundation {

namespace {

constexpr std::int64_t kUnfixed = std::numeric_limits<std::int64_t>::min();

std::atomic<std::int64_t>& fixedClock() {
    static std::atomic<std::int64_t> fixed{kUnfixed};
    return fixed;
}

} // namespace

Date Date::now() {
    const std::int64_t fixed = fixedClock().load(std::memory_order_acquire);
    if (fixed != kUnfixed) {
        return Date(TimePoint(Duration(fixed)));
    }
    return Date(std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now()));
}

void fixClock(Date instant) {
    fixedClock().store(instant.microsecondsSince1970(), std::memory_order_release);
}

std::int64_t Date::millisecondsSince1970() const {
    return std::chrono::floor<std::chrono::milliseconds>(time_).time_since_epoch().count();
}

Date Date::addingTimeInterval(double seconds) const {
    constexpr double kMax = 9.0e18;
    double micros = seconds * 1e6;
    if (std::isnan(micros)) {
        return *this;
    }
    const double sum = static_cast<double>(microsecondsSince1970()) + micros;
    if (sum >= kMax) {
        return Date(TimePoint(Duration(static_cast<std::int64_t>(kMax))));
    }
    if (sum <= -kMax) {
        return Date(TimePoint(Duration(static_cast<std::int64_t>(-kMax))));
    }
    // Whole seconds stay exact: add the integral part separately from the rounded fraction.
    return Date(time_ + Duration(static_cast<std::int64_t>(std::llround(micros))));
}

double Date::timeIntervalSince(Date other) const {
    return static_cast<double>(microsecondsSince1970() - other.microsecondsSince1970()) / 1e6;
}

} // namespace foundation
