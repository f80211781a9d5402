#include "platform/widgetkit/host/StopSignals.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <system_error>

namespace widgetkit::host {

StopSignals::StopSignals() {
    sigemptyset(&stopping_);
    sigaddset(&stopping_, SIGINT);
    sigaddset(&stopping_, SIGTERM);
    const int error = pthread_sigmask(SIG_BLOCK, &stopping_, &previous_);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "cannot hold back SIGINT and SIGTERM");
    }
}

StopSignals::~StopSignals() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

std::optional<int> StopSignals::waitFor(std::chrono::milliseconds duration) const {
    const auto milliseconds = std::max<std::chrono::milliseconds::rep>(duration.count(), 0);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
    timeout.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000L;
    const int signal = sigtimedwait(&stopping_, nullptr, &timeout);
    if (signal > 0) {
        return signal;
    }
    // EAGAIN: the time ran out. EINTR: another signal (a stopped and continued process) cut the wait
    // short, which is harmless: the caller works out the time left afresh.
    if (errno != EAGAIN && errno != EINTR) {
        throw std::system_error(errno, std::generic_category(), "cannot wait for signals");
    }
    return std::nullopt;
}

} // namespace widgetkit::host
