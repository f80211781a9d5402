#include "platform/widgetkit/host/LiveHost.h"

#include "platform/foundation/ISO8601.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/WatchSchedule.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetImages.h"

#include <algorithm>
#include <ostream>

namespace widgetkit::host {

using foundation::Date;

namespace {

// A failed write (a full disk, a folder gone) is tried again after 2 s, then 4, 8, … up to a minute:
// soon enough that a passing fault shows for seconds, not until the next reload, and rarely enough
// that a lasting one does not keep the host busy.
constexpr double kFirstRetryDelay = 2;
constexpr double kLongestRetryDelay = 60;

} // namespace

LiveHost::LiveHost(const HostProgram& program, const std::string& prefix, VerbOutput output)
    : program_(program), output_(output) {
    for (const WidgetConfiguration& widget : program.widgets) {
        if (widget.supportedFamilies().empty()) {
            continue;
        }
        Watched watched{TimelineState(widget), widget.configurationDisplayName().resolved(), {}};
        for (const WidgetFamily family : widget.supportedFamilies()) {
            watched.images.push_back(
                {family, prefix + placementFileName({&widget, family}), std::nullopt, std::nullopt, 0});
        }
        widgets_.push_back(std::move(watched));
    }
}

LiveRound LiveHost::update(Date now) {
    std::vector<WidgetImage> due;
    std::vector<Image*> dueImages;
    for (Watched& watched : widgets_) {
        if (watched.timeline.reloadDue(now)) {
            if (const std::optional<std::string> failure = watched.timeline.reload(now)) {
                output_.err << program_.name << ": " << watched.timeline.widget().kind() << ": " << *failure
                            << '\n';
            }
        }
        const TimelineState::Shown shown = watched.timeline.advance(now);
        if (shown.entry == nullptr) {
            continue;
        }
        for (Image& image : watched.images) {
            const bool retry = image.retryAt && now >= *image.retryAt;
            if (shown.changed || retry || (image.elapsedChange && now >= *image.elapsedChange)) {
                WidgetImage drawn;
                drawn.entry = shown.entry;
                drawn.family = image.family;
                drawn.title = watched.title;
                drawn.path = image.path;
                due.push_back(std::move(drawn));
                dueImages.push_back(&image);
            }
        }
    }

    // One thread: a round redraws a few images at most once a minute, and the thread that drew the last
    // round still has its fonts and glyphs at hand, where a new one would set them up again.
    renderImages(due, nullptr, now, render::defaultPngScale, 1);
    LiveRound round;
    for (std::size_t i = 0; i < due.size(); ++i) {
        Image& image = *dueImages[i];
        image.elapsedChange = nextElapsedChange(due[i].list, now);
        if (due[i].written && due[i].written->ok()) {
            ++round.drawn;
            image.retryAt.reset();
            image.retryDelay = 0;
            continue;
        }
        ++round.failed;
        image.retryDelay =
            image.retryDelay == 0 ? kFirstRetryDelay : std::min(image.retryDelay * 2, kLongestRetryDelay);
        image.retryAt = now.addingTimeInterval(image.retryDelay);
        output_.err << program_.name << ": "
                    << (due[i].written ? due[i].written->error() : "cannot write " + due[i].path) << '\n';
    }

    for (const Watched& watched : widgets_) {
        round.next = earliest(round.next, watched.timeline.nextEvent(now));
        for (const Image& image : watched.images) {
            round.next = earliest(round.next, image.elapsedChange);
            round.next = earliest(round.next, image.retryAt);
        }
    }
    if (!due.empty()) {
        output_.out << foundation::internetDateTime(now) << ": drew " << round.drawn << " image"
                    << (round.drawn == 1 ? "" : "s");
        if (round.failed > 0) {
            output_.out << ", " << round.failed << " failed";
        }
        if (round.next) {
            output_.out << "; next at " << foundation::internetDateTime(*round.next);
        }
        output_.out << std::endl;
    }
    return round;
}

} // namespace widgetkit::host
