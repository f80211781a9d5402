#include "platform/widgetkit/host/LiveHost.h"

#include "platform/foundation/ISO8601.h"
#include "platform/render/Players.h"
#include "platform/widgetkit/host/RequestOptions.h"
#include "platform/widgetkit/host/WatchSchedule.h"
#include "platform/widgetkit/host/WidgetChoice.h"
#include "platform/widgetkit/host/WidgetEntries.h"
#include "platform/widgetkit/host/WidgetImages.h"

#include <algorithm>
#include <exception>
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

LiveHost::LiveHost(const HostProgram& program, const std::string& prefix, VerbOutput output, double scale)
    : program_(program), output_(output), scale_(scale) {
    for (const WidgetConfiguration& widget : program.widgets) {
        if (widget.supportedFamilies().empty()) {
            continue;
        }
        Watched watched;
        watched.widget = &widget;
        watched.title = widget.configurationDisplayName().resolved();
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
    bool reloaded = false;
    for (Watched& watched : widgets_) {
        if (!watched.asked || (watched.reloadAt && now >= *watched.reloadAt)) {
            reload(watched, now);
            reloaded = true;
        }
    }
    // The provider dates its entry by the clock it reads during the request, a little after `now`: an
    // entry made in this round has come, not one still to come (which would wake the host at once for
    // nothing).
    if (reloaded) {
        now = std::max(now, Date::now());
    }
    for (Watched& watched : widgets_) {
        const std::optional<std::size_t> current = currentEntryIndex(watched.timeline, now);
        const bool entryChanged = current != watched.shown;
        watched.shown = current;
        if (!current) {
            continue;
        }
        for (Image& image : watched.images) {
            const bool retry = image.retryAt && now >= *image.retryAt;
            if (entryChanged || retry || (image.elapsedChange && now >= *image.elapsedChange)) {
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

    // One thread: a round redraws a few images at most once a minute, and the thread that drew the last
    // round still has its fonts and glyphs at hand, where a new one would set them up again.
    renderImages(due, nullptr, now, scale_, 1);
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
        round.next = earliest(round.next, watched.reloadAt);
        round.next = earliest(round.next, nextEntryDate(watched.timeline, now));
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

void LiveHost::reloadAll() {
    for (Watched& watched : widgets_) {
        watched.asked = false;
    }
}

// One timeline request a widget: its content reads the family from the environment, so one entry
// serves every size, and the shared file is read once a widget.
void LiveHost::reload(Watched& watched, Date now) {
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

} // namespace widgetkit::host
