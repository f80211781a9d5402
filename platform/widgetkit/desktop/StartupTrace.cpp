/*
 * Prints to stderr when each start-up step ended, measured from the trace's construction and from
 * the step before. The wait for the first frame lives in a heap-allocated FramesAwaited shared by
 * the handlers on the windows' frame clocks; each paint strikes off its window, and the last one
 * reports the step and frees the record.
 */
#include "platform/widgetkit/desktop/StartupTrace.h"

#include <cstdio>
#include <ctime>

namespace widgetkit::desktop {

namespace {

double milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// The windows still to paint their first frame; freed with the last one's.
struct FramesAwaited {
    struct Window {
        GtkWidget* widget;
        GdkFrameClock* clock;
        gulong handler;
    };
    StartupTrace* trace;
    std::vector<Window> windows;
};

// A window's first paint after it was mapped is its first frame: mapping asked for the whole window.
void onAfterPaint(GdkFrameClock* clock, gpointer data) {
    auto* awaited = static_cast<FramesAwaited*>(data);
    std::erase_if(awaited->windows, [&](const FramesAwaited::Window& each) {
        // A window painted while unmapped stays on the list and waits for a later paint.
        if (each.clock != clock || !gtk_widget_get_mapped(each.widget)) {
            return false;
        }
        // The handler holds a bare pointer to `awaited`, so it must be gone before the record is
        // deleted.
        g_signal_handler_disconnect(each.clock, each.handler);
        return true;
    });
    if (awaited->windows.empty()) {
        awaited->trace->step("first frame");
        delete awaited;
    }
}

} // namespace

// last_ is copied from begun_, which relies on begun_ being declared first in the class.
StartupTrace::StartupTrace(std::string program, bool on)
    : program_(std::move(program)), on_(on), begun_(std::chrono::steady_clock::now()), last_(begun_) {
    if (on_) {
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        std::fprintf(stderr, "%s: start-up: entry at %lld.%06ld s since the epoch\n", program_.c_str(),
                     static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000);
    }
}

void StartupTrace::step(std::string_view name) {
    if (!on_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The name is printed with an explicit length, as a string_view need not end in a null. Steps
    // ending at 40 and 65 ms make the second line say "65.0 ms (+25.0 ms)".
    std::fprintf(stderr, "%s: start-up: %.*s %.1f ms (+%.1f ms)\n", program_.c_str(), int(name.size()),
                 name.data(), milliseconds(now - begun_), milliseconds(now - last_));
    last_ = now;
}

void StartupTrace::watchFirstFrame(const std::vector<GtkWidget*>& windows) {
    if (!on_ || windows.empty()) {
        return;
    }
    auto* awaited = new FramesAwaited{this, {}};
    for (GtkWidget* window : windows) {
        // A window not yet realized has no frame clock and is left out of the wait.
        if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window)) {
            awaited->windows.push_back(
                {window, clock, g_signal_connect(clock, "after-paint", G_CALLBACK(&onAfterPaint), awaited)});
        }
    }
    if (awaited->windows.empty()) {
        delete awaited; // nothing realized, nothing to wait for
    }
}

} // namespace widgetkit::desktop
