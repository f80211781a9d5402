#include "views/Bars.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ranges>

namespace tessaro {

using namespace swiftui;

namespace {

constexpr double kMinimumBarHeight = 3;
constexpr double kSpacing = 3;
constexpr double kDimmedOpacity = 0.28;

} // namespace

double Bars::peak(const std::vector<double>& values) {
    const double largest = values.empty() ? 1 : *std::ranges::max_element(values);
    return std::max(largest, 1.0);
}

double Bars::barHeight(double value, double height, double peak) {
    double scaled = value * height / peak;
    if (!std::isfinite(scaled)) {
        // value × height can overflow for amounts near the double range; dividing first gives the
        // same bar without passing through infinity.
        scaled = value / peak * height;
    }
    return scaled > kMinimumBarHeight ? scaled : kMinimumBarHeight;
}

double Bars::barWidth(std::size_t count, double width) {
    const auto n = static_cast<double>(count);
    return (width - kSpacing * (n - 1)) / n;
}

View Bars::body(const Environment& /*environment*/) const {
    return GeometryReader([values = values](const GeometryProxy& geometry) -> View {
        // Bars that get no width draw nothing, so none are built: a series of a million amounts then
        // costs no more layout than an empty one, and the picture is the same.
        if (values.empty() || !(barWidth(values.size(), geometry.size.width) > 0)) {
            return HStack(VerticalAlignment::bottom, kSpacing, {});
        }
        const double scale = peak(values);
        const std::size_t last = values.size() - 1;
        return HStack(VerticalAlignment::bottom, kSpacing,
                      {ForEach(std::views::iota(std::size_t{0}, values.size()), [&](std::size_t offset) {
                          const Color color =
                              offset == last ? Palette::lime() : Palette::bone().opacityTimes(kDimmedOpacity);
                          return Rectangle().fill(color).frame(
                              {.height = barHeight(values[offset], geometry.size.height, scale)});
                      })});
    });
}

} // namespace tessaro
