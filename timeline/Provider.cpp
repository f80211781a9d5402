#include "timeline/Provider.h"

namespace tessaro {

Entry Provider::placeholder(const widgetkit::TimelineProviderContext&) const {
    return Entry{foundation::Date::now(), Snapshot::preview()};
}

void Provider::getSnapshot(const widgetkit::TimelineProviderContext& context,
                           const widgetkit::SnapshotCompletion<Entry>& completion) const {
    const foundation::Date date = foundation::Date::now();
    std::optional<Snapshot> snapshot = Snapshot::load();
    // The gallery never shows the empty state.
    if (context.isPreview && !snapshot) {
        snapshot = Snapshot::preview();
    }
    completion(Entry{date, std::move(snapshot)});
}

void Provider::getTimeline(const widgetkit::TimelineProviderContext&,
                           const widgetkit::TimelineCompletion<Entry>& completion) const {
    Entry entry{foundation::Date::now(), Snapshot::load()};
    // A clock reading of its own, taken after the load, so the reload is never sooner than 900 s
    // after the entry's date however long the read took.
    const foundation::Date reload = foundation::Date::now().addingTimeInterval(kReloadInterval);
    completion(
        widgetkit::Timeline<Entry>({std::move(entry)}, widgetkit::TimelineReloadPolicy::after(reload)));
}

} // namespace tessaro
