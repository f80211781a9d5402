#pragma once

#include "platform/swiftui/View.h"

#include <cstddef>
#include <vector>

namespace tessaro {

// Daily amounts as a row of plain vertical bars filling the space the parent gives; the last bar is
// the accent colour. No axes or labels: only the relative heights carry meaning.
struct Bars : swiftui::Modifiers<Bars> {
    std::vector<double> values;

    explicit Bars(std::vector<double> values) : values(std::move(values)) {}
    swiftui::View body(const swiftui::Environment& environment) const;

    // The scale: the largest value, and never below 1, so that small amounts are not stretched.
    static double peak(const std::vector<double>& values);
    // The height of a bar for `value` in an area `height` tall: value × height ÷ peak, at least 3 points.
    static double barHeight(double value, double height, double peak);
    // The width of each of `count` bars sharing `width` with 3 points between neighbours:
    // (width − 3 × (count − 1)) ÷ count. At 0 or less no bar shows.
    static double barWidth(std::size_t count, double width);
};

} // namespace tessaro
