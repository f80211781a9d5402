#pragma once

namespace swiftui {

// The system font at a fixed size in points, with one of the weights the widgets use.
struct Font {
    enum class Weight { regular, medium, semibold, bold };

    double size = 13;
    Weight weight = Weight::regular;

    static constexpr Font system(double size, Weight weight = Weight::regular) { return {size, weight}; }

    friend constexpr bool operator==(Font, Font) = default;
};

} // namespace swiftui
