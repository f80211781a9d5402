#include "platform/foundation/Date.h"
#include "platform/foundation/ISO8601.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/OutputFolder.h"
#include "platform/widgetkit/host/ParallelJobs.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/StopSignals.h"
#include "platform/widgetkit/host/Verbs.h"
#include "platform/widgetkit/host/WatchSchedule.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetEntries.h"
#include "platform/widgetkit/host/WidgetImages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace widgetkit::host {

namespace {

using foundation::Date;

// Waking a little after an event, never before it, so a minute that has just turned shows as turned.
constexpr std::chrono::milliseconds kWakeMargin{20};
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

struct WatchedImage {
    WidgetFamily family;
    std::string path;
    std::optional<Date> elapsedChange; // when its elapsed-time texts next change
};

struct WatchedWidget {
    const WidgetConfiguration* widget = nullptr;
    std::string title;
    std::vector<WatchedImage> images;
    WidgetTimeline timeline{{}, TimelineReloadPolicy::never()};
    std::optional<Date> reloadAt;
    bool asked = false;
    std::optional<std::size_t> shown; // the entry the images show
};

class LiveHost {
public:
    LiveHost(const HostProgram& program, const std::string& prefix, VerbOutput output)
        : program_(program), output_(output) {
        for (const WidgetConfiguration& widget : program.widgets) {
            if (widget.supportedFamilies().empty()) {
                continue;
            }
            WatchedWidget watched;
            watched.widget = &widget;
            watched.title = widget.configurationDisplayName().resolved();
            for (const WidgetFamily family : widget.supportedFamilies()) {
                watched.images.push_back({family, prefix + placementFileName({&widget, family}), {}});
            }
            widgets_.push_back(std::move(watched));
        }
    }

    // Brings every image up to date at `now`; returns when something next changes.
    std::optional<Date> update(Date now) {
        std::vector<WidgetImage> due;
        std::vector<WatchedImage*> dueImages;
        for (WatchedWidget& watched : widgets_) {
            if (!watched.asked || (watched.reloadAt && now >= *watched.reloadAt)) {
                reload(watched, now);
            }
            const std::optional<std::size_t> current = currentEntryIndex(watched.timeline, now);
            const bool entryChanged = current != watched.shown;
            watched.shown = current;
            if (!current) {
                continue;
            }
            for (WatchedImage& image : watched.images) {
                if (entryChanged || (image.elapsedChange && now >= *image.elapsedChange)) {
                    WidgetImage drawn;
                    drawn.entry = &watched.timeline.entries[*current];
                    drawn.family = image.family;
                    drawn.title = watched.title;
                    drawn.path = image.path;
                    due.push_back(std::move(drawn));
                    dueImages.push_back(&image);
                }
            }
        }

        renderImages(due, nullptr, now, render::defaultPngScale, renderThreads());
        for (std::size_t i = 0; i < due.size(); ++i) {
            dueImages[i]->elapsedChange = nextElapsedChange(due[i].list, now);
            if (!due[i].written || !due[i].written->ok()) {
                output_.err << program_.name << ": "
                            << (due[i].written ? due[i].written->error() : "cannot write " + due[i].path)
                            << '\n';
            }
        }

        std::optional<Date> next;
        for (const WatchedWidget& watched : widgets_) {
            next = earliest(next, watched.reloadAt);
            next = earliest(next, nextEntryDate(watched.timeline, now));
            for (const WatchedImage& image : watched.images) {
                next = earliest(next, image.elapsedChange);
            }
        }
        if (!due.empty()) {
            output_.out << foundation::internetDateTime(now) << ": drew " << due.size() << " image"
                        << (due.size() == 1 ? "" : "s");
            if (next) {
                output_.out << "; next at " << foundation::internetDateTime(*next);
            }
            output_.out << std::endl;
        }
        return next;
    }

private:
    // One timeline request a widget: its content reads the family from the environment, so one entry
    // serves every size, and the shared file is read once a widget.
    void reload(WatchedWidget& watched, Date now) {
        watched.asked = true;
        watched.shown.reset(); // a new timeline is drawn afresh, even when its entries look the same
        try {
            watched.timeline = watched.widget->timeline(
                requestContext(watched.widget->supportedFamilies().front(), Presentation::widget));
            watched.reloadAt = reloadDate(watched.timeline, now);
        } catch (const std::exception& error) {
            // Keep what is shown and ask again later rather than ending the host.
            output_.err << program_.name << ": " << watched.widget->kind() << ": " << error.what() << '\n';
            watched.reloadAt = now.addingTimeInterval(kMinimumReloadInterval);
        }
    }

    const HostProgram& program_;
    VerbOutput output_;
    std::vector<WatchedWidget> widgets_;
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
    verb->add_option("-o,--output", *folder, "The folder for the images, made when missing")
        ->type_name("DIR")
        ->required();
    verb->footer("Writes KIND-FAMILY.png for each widget and size, asks for a new timeline at each reload "
                 "date (the shared file is read again then), and redraws texts that show elapsed time "
                 "when their minute turns. Each image is replaced whole (written under a temporary name, "
                 "then renamed). With --now the clock starts at that instant and runs on.");
    return [folder, verb](const HostProgram& program, VerbOutput output) {
        // Before any thread starts, so that every thread holds the signals back too.
        const StopSignals signals;
        const std::string prefix = prepareOutputFolder(*folder);
        const WatchClock clock(verb->get_option("--now")->count() > 0);
        LiveHost host(program, prefix, output);
        while (true) {
            const Date now = clock.now();
            const std::optional<Date> next = host.update(now);
            if (const std::optional<int> signal = signals.waitFor(sleepUntil(next, clock.now()))) {
                output.out << "stopped by " << (*signal == SIGINT ? "SIGINT" : "SIGTERM") << std::endl;
                return 0;
            }
        }
    };
}

} // namespace widgetkit::host
