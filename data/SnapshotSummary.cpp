#include "data/SnapshotSummary.h"

#include "platform/foundation/ISO8601.h"

namespace tessaro {

namespace {

// Enough to recognise the data at a glance; a file may hold far more than a terminal can show.
constexpr std::size_t kShown = 8;

std::string more(std::size_t total) {
    return total > kShown ? ", and " + std::to_string(total - kShown) + " more" : "";
}

template <typename Item> std::string listLine(const Snapshot& snapshot, const std::vector<Item>& items) {
    if (items.empty()) {
        return "none";
    }
    std::string line;
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
        line += (i == 0 ? "" : ", ") + items[i].name() + " " + snapshot.money(items[i].total());
    }
    return line + more(items.size());
}

// The last amounts, which the chart draws at its right end.
std::string seriesLine(const Snapshot& snapshot) {
    const std::vector<double>& series = snapshot.series();
    if (series.empty()) {
        return "none";
    }
    const std::size_t first = series.size() > kShown * 2 ? series.size() - kShown * 2 : 0;
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) inside the temporaries of a chain of +.
    std::string line = first > 0 ? "… " : "";
    for (std::size_t i = first; i < series.size(); ++i) {
        if (i != first) {
            line += ' ';
        }
        line += snapshot.money(series[i]);
    }
    line += " (";
    line += std::to_string(series.size());
    line += series.size() == 1 ? " day)" : " days)";
    return line;
}

} // namespace

std::vector<std::string> snapshotSummary(const Snapshot& snapshot) {
    const std::string month = snapshot.monthName().empty()
                                  ? "month '" + snapshot.month() + "'"
                                  : snapshot.monthName() + " " + snapshot.month().substr(0, 4);
    return {
        std::string(snapshot.sample() ? "sample data" : "data") + ", updated " +
            foundation::internetDateTime(snapshot.updatedAt()),
        month + ": " + snapshot.money(snapshot.total(), Cents::on) + " so far, on pace for " +
            snapshot.money(snapshot.forecast()) + ", previous month " +
            snapshot.money(snapshot.prevMonthTotal()) + ", " +
            (snapshot.budget() ? "budget " + snapshot.money(*snapshot.budget()) : std::string("no budget")),
        "daily: " + seriesLine(snapshot),
        "categories: " + listLine(snapshot, snapshot.categories()),
        "sources: " + listLine(snapshot, snapshot.sources()),
    };
}

} // namespace tessaro
