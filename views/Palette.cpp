#include "views/Palette.h"

#include "views/ColorHex.h"

namespace tessaro {

const swiftui::Color& Palette::ink() {
    static const swiftui::Color color = colorFromHex("#1c1b19");
    return color;
}

const swiftui::Color& Palette::bone() {
    static const swiftui::Color color = colorFromHex("#ebeae6");
    return color;
}

const swiftui::Color& Palette::muted() {
    static const swiftui::Color color = colorFromHex("#8d8a84");
    return color;
}

const swiftui::Color& Palette::lime() {
    static const swiftui::Color color = colorFromHex("#c9f27a");
    return color;
}

} // namespace tessaro
