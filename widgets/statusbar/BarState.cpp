#include "widgets/statusbar/BarState.h"

#include "platform/swiftui/LocalizedStringKey.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {

using swiftui::LocalizedStringKey;

// The widgets' own colours: lime for figures on pace, their warning orange when the forecast passes the
// budget, muted grey for what is not current.
constexpr const char* kLime = "#c9f27a";
constexpr const char* kWarning = "#e8622a";
constexpr const char* kMuted = "#8d8a84";

// A share far beyond any budget still prints as a number.
constexpr double kLargestShare = 9999;

BarState emptyState() {
    BarState state;
    state.classes = {"empty"};
    // The empty widget's own text (and its translations).
    state.text = LocalizedStringKey("Open Tessaro to see your spend here.").resolved();
    state.longText = state.text;
    state.shortText = "Tessaro";
    state.tooltip = {{state.text, false}};
    state.colour = kMuted;
    return state;
}

bool overBudget(const Snapshot& snapshot) {
    const std::optional<double> budget = snapshot.budget();
    // As the widget tints its budget bar: the month is on pace to end above it.
    return budget && *budget > 0 && snapshot.forecast() > *budget;
}

std::optional<int> budgetShare(const Snapshot& snapshot) {
    const std::optional<double> budget = snapshot.budget();
    if (!budget || !(*budget > 0)) {
        return std::nullopt;
    }
    const double share = std::clamp(std::round(snapshot.total() / *budget * 100), 0.0, kLargestShare);
    return std::isnan(share) ? 0 : static_cast<int>(share);
}

bool stale(const Snapshot& snapshot, foundation::Date now) {
    return now.timeIntervalSince(snapshot.updatedAt()) > kStaleAfterSeconds;
}

std::vector<TooltipLine> tooltip(const Snapshot& s, const std::optional<int>& share, bool isStale) {
    const std::string month = s.monthName().empty() ? s.month() : s.monthName();
    std::vector<TooltipLine> lines;
    // TRANSLATORS: the first line of the status bar's tooltip; the first %@ is the month's name
    // ("October"), the second the amount spent so far, with cents ("$2,597.26").
    lines.push_back(
        {LocalizedStringKey("Spent in %@: %@", {month, s.money(s.total(), Cents::on)}).resolved(), true});
    lines.push_back({LocalizedStringKey("On pace for %@", {s.money(s.forecast())}).resolved(), false});
    if (share) {
        const std::string percent = std::to_string(*share) + "%";
        // TRANSLATORS: in the status bar's tooltip; the first %@ is the share of the budget spent so far
        // ("74%"), the second the month's budget ("$3,500").
        const auto budgetLine = LocalizedStringKey("%@ of the %@ budget", {percent, s.money(*s.budget())});
        lines.push_back({budgetLine.resolved(), false});
    }
    if (!s.categories().empty()) {
        lines.push_back({LocalizedStringKey("By category").resolved(), true});
        for (const Snapshot::Category& category : s.categories()) {
            lines.push_back({category.name() + ": " + s.money(category.total()), false});
        }
    }
    if (!s.sources().empty()) {
        lines.push_back({LocalizedStringKey("Top sources").resolved(), true});
        for (const Snapshot::Source& source : s.sources()) {
            lines.push_back({source.name() + ": " + s.money(source.total()), false});
        }
    }
    if (s.sample()) {
        // TRANSLATORS: the last line of the status bar's tooltip when the figures are the built-in sample.
        lines.push_back({LocalizedStringKey("Sample data").resolved(), false});
    }
    if (isStale) {
        // TRANSLATORS: the last line of the status bar's tooltip when the companion application has not
        // published new figures for more than a day.
        lines.push_back({LocalizedStringKey("Not updated for more than a day").resolved(), false});
    }
    return lines;
}

} // namespace

BarState barState(const std::optional<Snapshot>& snapshot, foundation::Date now) {
    if (!snapshot) {
        return emptyState();
    }
    const Snapshot& s = *snapshot;
    const bool isStale = stale(s, now);
    const bool isOver = overBudget(s);
    BarState state;
    state.classes = {isOver ? "over-budget" : "on-pace"};
    if (s.sample()) {
        state.classes.push_back("sample");
    }
    if (isStale) {
        state.classes.push_back("stale");
    }
    state.text = s.money(s.total());
    state.shortText = state.text;
    state.longText =
        state.text + " · " + LocalizedStringKey("On pace for %@", {s.money(s.forecast())}).resolved();
    state.percentage = budgetShare(s);
    state.tooltip = tooltip(s, state.percentage, isStale);
    state.colour = isStale ? kMuted : isOver ? kWarning : kLime;
    return state;
}

std::optional<foundation::Date> barStateChangesAt(const std::optional<Snapshot>& snapshot,
                                                  foundation::Date now) {
    if (!snapshot) {
        return std::nullopt;
    }
    const foundation::Date turnsStale = snapshot->updatedAt().addingTimeInterval(kStaleAfterSeconds);
    if (turnsStale < now) {
        return std::nullopt;
    }
    return turnsStale;
}

} // namespace tessaro
