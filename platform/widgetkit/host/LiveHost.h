#pragma once

#include "platform/foundation/Date.h"
#include "platform/widgetkit/host/HostProgram.h"
#include "platform/widgetkit/host/Verb.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace widgetkit::host {

// What one round of a live host did.
struct LiveRound {
    std::size_t drawn = 0;                // images written
    std::size_t failed = 0;               // images that could not be written; each is tried again soon
    std::optional<foundation::Date> next; // when something next changes; nothing when nothing will
};

// Keeps an image of every widget in every family current in a folder, from the widgets' timelines:
// each widget's timeline is asked for once, and again at its reload date (when the provider reads
// its data afresh); an image is redrawn when its entry changes and when a text in it that shows
// elapsed time turns a minute. The caller sleeps between rounds.
class LiveHost {
public:
    // `prefix` is the folder's path with its trailing "/"; `output` gets a line a round and the
    // failures, which do not end the host.
    // `scale` is the images' pixels a point.
    LiveHost(const HostProgram& program, const std::string& prefix, VerbOutput output, double scale = 2);

    // Brings every image up to date at `now` (the provider reads the clock itself).
    LiveRound update(foundation::Date now);

    // The data changed: every widget's timeline is asked for again at the next update.
    void reloadAll();

private:
    struct Image {
        WidgetFamily family;
        std::string path;
        std::optional<foundation::Date> elapsedChange; // when its elapsed-time texts next change
        std::optional<foundation::Date> retryAt;       // when a failed write is tried again
        double retryDelay = 0;                         // seconds; doubles with each failure in a row
    };
    struct Watched {
        const WidgetConfiguration* widget = nullptr;
        std::string title;
        std::vector<Image> images;
        WidgetTimeline timeline{{}, TimelineReloadPolicy::never()};
        bool asked = false;
        std::optional<foundation::Date> reloadAt;
        std::optional<std::size_t> shown; // the entry the images show
    };

    void reload(Watched& watched, foundation::Date now);

    const HostProgram& program_;
    VerbOutput output_;
    double scale_;
    std::vector<Watched> widgets_;
};

} // namespace widgetkit::host
