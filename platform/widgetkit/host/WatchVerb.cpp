#include "platform/foundation/Date.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/FileWatch.h"
#include "platform/widgetkit/host/LiveHost.h"
#include "platform/widgetkit/host/OutputFolder.h"
#include "platform/widgetkit/host/ScaleOption.h"
#include "platform/widgetkit/host/StopSignals.h"
#include "platform/widgetkit/host/Verbs.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace widgetkit::host {

namespace {

using foundation::Date;

// Waking a little after an event, never before it, so a minute that has just turned shows as turned.
constexpr std::chrono::milliseconds kWakeMargin{20};
// A file is often written in several steps (truncated, written, renamed): the host reloads once the
// events have been quiet this long, and at the latest this long after the first.
constexpr std::chrono::milliseconds kSettleTime{100};
constexpr std::chrono::milliseconds kLongestSettle{500};
// The longest sleep: a wall clock set forward (or a machine that slept) is noticed within this.
constexpr std::chrono::milliseconds kLongestSleep{std::chrono::minutes(5)};

// The host's clock. With --now it starts at that instant and runs on at the real pace, so a live host
// can be started at a fixed moment and still see its minutes pass; the fixed instant is moved along
// for the provider and the views too.
class WatchClock {
public:
    explicit WatchClock(bool startsFixed)
        : startsFixed_(startsFixed), start_(Date::now()), steadyStart_(std::chrono::steady_clock::now()) {}

    Date now() const {
        if (!startsFixed_) {
            return Date::now();
        }
        const std::chrono::duration<double> run = std::chrono::steady_clock::now() - steadyStart_;
        const Date current = start_.addingTimeInterval(run.count());
        foundation::fixClock(current);
        return current;
    }

private:
    bool startsFixed_;
    Date start_;
    std::chrono::steady_clock::time_point steadyStart_;
};

std::chrono::milliseconds sleepUntil(std::optional<Date> next, Date now) {
    if (!next) {
        return kLongestSleep;
    }
    const double seconds = std::max(next->timeIntervalSince(now), 0.0);
    const auto wait =
        std::chrono::milliseconds(static_cast<long long>(std::ceil(std::min(seconds, 1e6) * 1000)));
    return std::min(wait + kWakeMargin, kLongestSleep);
}

} // namespace

VerbAction addWatchVerb(CLI::App& app) {
    CLI::App* verb = app.add_subcommand(
        "watch", "Keep every widget in every size drawn from its timeline until SIGINT or SIGTERM");
    auto folder = std::make_shared<std::string>();
    auto scale = std::make_shared<double>(render::defaultPngScale);
    verb->add_option("-o,--output", *folder, "The folder for the images, made when missing")
        ->type_name("DIR")
        ->required();
    addScaleOption(*verb, *scale);
    verb->footer("Writes KIND-FAMILY.png for each widget and size, asks for a new timeline at each reload "
                 "date and within a second of the shared file being written or replaced, and redraws texts "
                 "that show elapsed time when they change. Each image is replaced whole (written under a "
                 "temporary name, then renamed). With --now the clock starts at that instant and runs on.");
    return [folder, scale, verb](const HostProgram& program, VerbOutput output) {
        // Before any thread starts, so that every thread holds the signals back too.
        const StopSignals signals;
        const std::string prefix = prepareOutputFolder(*folder);
        const WatchClock clock(verb->get_option("--now")->count() > 0);
        std::optional<FileWatch> watch;
        if (program.dataFile) {
            if (const auto file = program.dataFile()) {
                watch.emplace(*file);
            }
        }
        const int changes = watch ? watch->descriptor() : -1;
        LiveHost host(program, prefix, output, *scale);
        while (true) {
            const Date now = clock.now();
            const std::optional<Date> next = host.update(now).next;
            bool changed = false;
            std::optional<int> signal = signals.waitFor(sleepUntil(next, clock.now()), changes, changed);
            if (changed && watch->takeEvents()) {
                // Let the writer finish, then ask every widget again.
                const auto settleEnd = std::chrono::steady_clock::now() + kLongestSettle;
                while (!signal && std::chrono::steady_clock::now() < settleEnd) {
                    signal = signals.waitFor(kSettleTime, changes, changed);
                    if (!changed) {
                        break;
                    }
                    watch->takeEvents();
                }
                host.reloadAll();
            }
            if (signal) {
                output.out << "stopped by " << (*signal == SIGINT ? "SIGINT" : "SIGTERM") << std::endl;
                return 0;
            }
        }
    };
}

} // namespace widgetkit::host
