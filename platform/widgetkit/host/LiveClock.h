#pragma once

#include "platform/foundation/Date.h"

#include <chrono>
#include <optional>

namespace widgetkit::host {

// A live host's clock. With --now it starts at that instant and runs on at the real pace, so a live host
// can be started at a fixed moment and still see its minutes pass; the fixed instant is moved along for
// the provider and the views too.
class LiveClock {
public:
    explicit LiveClock(bool startsFixed);

    foundation::Date now() const;

private:
    bool startsFixed_;
    foundation::Date start_;
    std::chrono::steady_clock::time_point steadyStart_;
};

// How long to sleep from `now` until `next`: a little after it, never before it (so a minute that has
// just turned shows as turned), and at most a few minutes, so a wall clock set forward (or a machine
// that slept) is noticed.
std::chrono::milliseconds sleepUntil(std::optional<foundation::Date> next, foundation::Date now);

} // namespace widgetkit::host
