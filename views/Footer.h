#pragma once

#include "data/Snapshot.h"
#include "platform/swiftui/View.h"

namespace tessaro {

// One line of small grey text: how long ago the figures were made, marked when they are sample data.
struct Footer : swiftui::Modifiers<Footer> {
    Snapshot snap;

    explicit Footer(Snapshot snap) : snap(std::move(snap)) {}
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
