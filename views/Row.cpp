#include "views/Row.h"

#include "platform/swiftui/SwiftUI.h"
#include "views/ColorHex.h"
#include "views/Palette.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

using namespace swiftui;

namespace {

constexpr double kTrackOpacity = 0.1;

} // namespace

double Row::filledFraction(double value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

View Row::body(const Environment& /*environment*/) const {
    const Color fill = colorFromHex(color);
    const double fraction = filledFraction(share);
    return VStack(
        HorizontalAlignment::leading, 3,
        {
            HStack(VerticalAlignment::center, 6,
                   {
                       Rectangle().fill(fill).frame({.width = 7, .height = 7}),
                       Text(name).font(Font::system(12)).foregroundStyle(Palette::bone()).lineLimit(1),
                       Spacer(),
                       Text(amount)
                           .font(Font::system(12, Font::Weight::semibold))
                           .foregroundStyle(Palette::bone())
                           .monospacedDigit(),
                   }),
            GeometryReader([fill, fraction](const GeometryProxy& geometry) -> View {
                return ZStack(Alignment::leading,
                              {
                                  Rectangle().fill(Palette::bone().opacityTimes(kTrackOpacity)),
                                  Rectangle().fill(fill).frame({.width = geometry.size.width * fraction}),
                              });
            }).frame({.height = 3}),
        });
}

} // namespace tessaro
