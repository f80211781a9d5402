#pragma once

#include "platform/swiftui/View.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "timeline/Entry.h"

#include <optional>

namespace tessaro {

// The Total widget: the month's spend so far, the forecast and the daily bars; the wide layout adds the
// budget bar and the footer. The family comes from the environment unless `size` overrides it.
struct TotalView : swiftui::Modifiers<TotalView> {
    Entry entry;
    std::optional<widgetkit::WidgetFamily> size;

    explicit TotalView(Entry entry, std::optional<widgetkit::WidgetFamily> size = std::nullopt)
        : entry(std::move(entry)), size(size) {}
    swiftui::View body(const swiftui::Environment& environment) const;
};

// The budget row of the wide layout: shown only for a budget above 0.
struct BudgetProgress {
    double value;        // total ÷ budget, at most 1 (overspending shows a full bar)
    swiftui::Color tint; // orange red when the forecast is over the budget, else the accent
};
std::optional<BudgetProgress> budgetProgress(const Snapshot& snapshot);

} // namespace tessaro
