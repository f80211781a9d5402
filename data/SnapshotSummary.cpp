#include "data/SnapshotSummary.h"

#include "platform/foundation/ISO8601.h"

namespace tessaro {

namespace {

template <typename Item> std::string listLine(const Snapshot& snapshot, const std::vector<Item>& items) {
    if (items.empty()) {
        return "none";
    }
    std::string line;
    for (const Item& item : items) {
        line += (line.empty() ? "" : ", ") + item.name() + " " + snapshot.money(item.total());
    }
    return line;
}

} // namespace

std::vector<std::string> snapshotSummary(const Snapshot& snapshot) {
    const std::string month = snapshot.monthName().empty()
                                  ? "month '" + snapshot.month() + "'"
                                  : snapshot.monthName() + " " + snapshot.month().substr(0, 4);
    std::string series;
    for (double amount : snapshot.series()) {
        series += (series.empty() ? "" : " ") + snapshot.money(amount);
    }
    return {
        std::string(snapshot.sample() ? "sample data" : "data") + ", updated " +
            foundation::internetDateTime(snapshot.updatedAt()),
        month + ": " + snapshot.money(snapshot.total(), Cents::on) + " so far, on pace for " +
            snapshot.money(snapshot.forecast()) + ", previous month " +
            snapshot.money(snapshot.prevMonthTotal()) + ", " +
            (snapshot.budget() ? "budget " + snapshot.money(*snapshot.budget()) : std::string("no budget")),
        "daily: " + (series.empty() ? std::string("none") : series),
        "categories: " + listLine(snapshot, snapshot.categories()),
        "sources: " + listLine(snapshot, snapshot.sources()),
    };
}

} // namespace tessaro
