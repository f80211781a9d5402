#pragma once

#include <chrono>
#include <gtk/gtk.h>
#include <string>
#include <string_view>
#include <vector>

namespace widgetkit::desktop {

// How long each step of the host's start takes, for whoever measures it. When on, one line on stderr
// as each step ends: "NAME: start-up: STEP T ms (+D ms)", T since the trace began (the program's entry)
// and D since the step before. The first line also gives the entry's wall-clock time, so a script that
// noted when it started the process learns how long loading and linking took. When off, nothing.
class StartupTrace {
public:
    StartupTrace(std::string program, bool on);

    bool on() const { return on_; }
    void step(std::string_view name);
    // Traces "first frame" once every one of `windows` (shown, so realized) has been painted while
    // mapped. The trace and the windows must outlive that frame.
    void watchFirstFrame(const std::vector<GtkWidget*>& windows);

private:
    std::string program_;
    bool on_;
    std::chrono::steady_clock::time_point begun_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace widgetkit::desktop
