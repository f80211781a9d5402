#pragma once

#include <chrono>
#include <csignal>
#include <optional>

namespace widgetkit::host {

// SIGINT and SIGTERM, held back from the moment this is built (before any thread starts, so every
// thread inherits the mask) and taken only by waitUntil: no handler runs, so nothing is interrupted
// halfway, and a live host ends between two rounds of drawing. The mask is restored on destruction.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Sleeps for `duration` at most; returns the signal that ended the wait, or nothing when the time
    // ran out. A stop signal already pending returns at once.
    std::optional<int> waitFor(std::chrono::milliseconds duration) const;

    // The same wait, ended also when `descriptor` becomes readable (then `ready` is set). A negative
    // descriptor is never readable.
    std::optional<int> waitFor(std::chrono::milliseconds duration, int descriptor, bool& ready) const;

private:
    sigset_t stopping_;
    sigset_t previous_;
    int signals_ = -1; // a signalfd for the held-back signals, so a wait can watch a file too
};

} // namespace widgetkit::host
