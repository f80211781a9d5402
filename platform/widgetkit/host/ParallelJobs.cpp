#include "platform/widgetkit/host/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace widgetkit::host {

void runJobs(const std::vector<std::function<void()>>& jobs, unsigned threads) {
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                const std::scoped_lock lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(std::max(threads, 1u) - 1, jobs.size() > 0 ? jobs.size() - 1 : 0);
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        pool.emplace_back(work);
    }
    work();
    pool.clear(); // joins
    if (failure) {
        std::rethrow_exception(failure);
    }
}

unsigned renderThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
}

} // namespace widgetkit::host
