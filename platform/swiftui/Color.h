#pragma once

namespace swiftui {

// An sRGB colour; every component runs from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    // The same colour with its opacity multiplied by `factor`.
    constexpr Color opacityTimes(double factor) const { return {red, green, blue, opacity * factor}; }

    friend constexpr bool operator==(Color, Color) = default;
};

} // namespace swiftui
