#include "platform/widgetkit/host/StopSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>

namespace widgetkit::host {

StopSignals::StopSignals() {
    sigemptyset(&stopping_);
    sigaddset(&stopping_, SIGINT);
    sigaddset(&stopping_, SIGTERM);
    const int error = pthread_sigmask(SIG_BLOCK, &stopping_, &previous_);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "cannot hold back SIGINT and SIGTERM");
    }
    signals_ = ::signalfd(-1, &stopping_, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignals::~StopSignals() {
    if (signals_ >= 0) {
        ::close(signals_);
    }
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

std::optional<int> StopSignals::waitFor(std::chrono::milliseconds duration, int descriptor,
                                        bool& ready) const {
    ready = false;
    if (descriptor < 0 || signals_ < 0) {
        return waitFor(duration);
    }
    const auto milliseconds =
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, 24 * 3600 * 1000);
    std::array<pollfd, 2> watched{pollfd{signals_, POLLIN, 0}, pollfd{descriptor, POLLIN, 0}};
    const int count = ::poll(watched.data(), watched.size(), static_cast<int>(milliseconds));
    if (count < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "cannot wait for signals");
        }
        return std::nullopt;
    }
    if ((watched[0].revents & POLLIN) != 0) {
        signalfd_siginfo info{};
        if (::read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            return static_cast<int>(info.ssi_signo);
        }
    }
    ready = (watched[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    return std::nullopt;
}

} // namespace widgetkit::host
