#pragma once

namespace swiftui {

// Lengths are in points.
struct Point {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

} // namespace swiftui
