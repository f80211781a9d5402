#include "platform/widgetkit/host/LiveClock.h"

#include <algorithm>
#include <cmath>

namespace widgetkit::host {

namespace {

constexpr std::chrono::milliseconds kWakeMargin{20};
constexpr std::chrono::milliseconds kLongestSleep{std::chrono::minutes(5)};

} // namespace

LiveClock::LiveClock(bool startsFixed)
    : startsFixed_(startsFixed), start_(foundation::Date::now()),
      steadyStart_(std::chrono::steady_clock::now()) {}

foundation::Date LiveClock::now() const {
    if (!startsFixed_) {
        return foundation::Date::now();
    }
    const std::chrono::duration<double> run = std::chrono::steady_clock::now() - steadyStart_;
    const foundation::Date current = start_.addingTimeInterval(run.count());
    foundation::fixClock(current);
    return current;
}

std::chrono::milliseconds sleepUntil(std::optional<foundation::Date> next, foundation::Date now) {
    if (!next) {
        return kLongestSleep;
    }
    const double seconds = std::max(next->timeIntervalSince(now), 0.0);
    const auto wait =
        std::chrono::milliseconds(static_cast<long long>(std::ceil(std::min(seconds, 1e6) * 1000)));
    return std::min(wait + kWakeMargin, kLongestSleep);
}

} // namespace widgetkit::host
