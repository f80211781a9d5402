#pragma once

#include "platform/swiftui/View.h"
#include "timeline/Entry.h"

namespace tessaro {

// The Categories widget: the month's spend by category, a header and up to four rows whose bars show
// each category's share of the month's total.
struct CategoriesView : swiftui::Modifiers<CategoriesView> {
    Entry entry;

    explicit CategoriesView(Entry entry) : entry(std::move(entry)) {}
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
