#pragma once

#include "platform/swiftui/View.h"

#include <string>

namespace tessaro {

// One line of a ranked list: a colour swatch, a name, an amount at the trailing edge, and under them a
// thin bar filled to `share` of the row's width.
struct Row : swiftui::Modifiers<Row> {
    std::string color; // hex text, for the swatch and the bar's fill
    std::string name;
    std::string amount;
    double share = 0;

    Row(std::string color, std::string name, std::string amount, double share)
        : color(std::move(color)), name(std::move(name)), amount(std::move(amount)), share(share) {}
    swiftui::View body(const swiftui::Environment& environment) const;

    // The part of the bar to fill: `share` pinned to 0…1, and 0 when it is not a number. Inconsistent
    // files (a source larger than the first, negative totals) give shares outside that range.
    static double filledFraction(double share);
};

} // namespace tessaro
