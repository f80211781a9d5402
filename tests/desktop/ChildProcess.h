#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tessaro::desktop_testing {

// A program the test starts, in a process group of its own, stopped (the whole group) when the value
// ends. Output goes to files the test can read.
class ChildProcess {
public:
    struct Options {
        std::map<std::string, std::string> environment; // set on top of the test's own
        std::optional<uid_t> user;                      // run as this user (and its group)
        std::string out = "/dev/null";
        std::string err = "/dev/null";
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), status_(other.status_) {
        other.pid_ = -1;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code once it ended within `timeout`; -signal when a signal ended it; nothing on timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    void signal(int number);
    // SIGTERM, then SIGKILL to the group when it has not ended in a few seconds.
    void stop();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a program to its end (at most `timeout`), its output into `out`; the exit code, or -1.
int runToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
             std::chrono::milliseconds timeout = std::chrono::seconds(30));

} // namespace tessaro::desktop_testing
