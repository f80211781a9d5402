#pragma once

#include "data/Snapshot.h"
#include "platform/swiftui/View.h"

#include <string>

namespace tessaro {

// The header line of the list widgets: the title and the month name as an eyebrow, and the month's
// whole total at the trailing edge.
struct ListHeader : swiftui::Modifiers<ListHeader> {
    std::string title; // such as "By category · ", joined directly to the month name
    std::string monthName;
    std::string total;

    ListHeader(std::string title, const Snapshot& snapshot);
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
