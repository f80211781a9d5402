#include "bench/render/MediumWidget.h"

#include "platform/render/PangoTextMeasurer.h"

#include <limits>
#include <string>

namespace render::bench {
namespace {

using swiftui::Color;
using swiftui::Font;
using swiftui::TextStyle;

constexpr Color ink{0.078, 0.078, 0.078, 1};
constexpr Color bone{0.957, 0.945, 0.918, 1};
constexpr Color lime{0.784, 1, 0.235, 1};

TextStyle textStyle(double size, Font::Weight weight, Color color) {
    TextStyle style;
    style.font = Font::system(size, weight);
    style.color = color;
    return style;
}

void addText(swiftui::DisplayList& list, const std::string& text, const TextStyle& style, double x, double y,
             double maxWidth, std::optional<foundation::Date> since = std::nullopt) {
    const swiftui::MeasuredText measured = PangoTextMeasurer().measure(text, style, maxWidth, 1);
    const swiftui::TextLine& line = measured.lines.front();
    list.commands.emplace_back(
        swiftui::TextRun{{x, y, line.frame.width, line.frame.height}, line.text, style, since});
}

} // namespace

swiftui::DisplayList mediumWidget() {
    swiftui::DisplayList list{{364, 170}, {}};
    list.commands.emplace_back(swiftui::PushClip{{0, 0, 364, 170}, 20});
    list.commands.emplace_back(swiftui::FillRect{{0, 0, 364, 170}, ink});

    TextStyle eyebrow = textStyle(9, Font::Weight::semibold, bone.opacityTimes(0.55));
    eyebrow.tracking = 1.2;
    addText(list, "OCTOBER · MONTHLY TOTAL", eyebrow, 16, 16, 158);
    TextStyle total = textStyle(34, Font::Weight::bold, bone);
    total.monospacedDigits = true;
    addText(list, "$2,597.26", total, 16, 32, 220);
    addText(list, "On pace for $3,412", textStyle(11, Font::Weight::medium, bone.opacityTimes(0.7)), 16, 76,
            158);

    // Daily bars, the last one (today) in lime.
    const double heights[] = {22, 35, 18, 40, 52, 30, 61, 44, 38, 70, 55, 48, 66, 80, 58, 90, 72, 64};
    const double barWidth = 7;
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        const double height = heights[i] * 0.9;
        const bool today = i + 1 == std::size(heights);
        list.commands.emplace_back(swiftui::FillRoundedRect{
            {190 + static_cast<double>(i) * (barWidth + 2), 104 - height, barWidth, height},
            2,
            today ? lime : bone.opacityTimes(0.22)});
    }

    list.commands.emplace_back(swiftui::ProgressBar{{16, 112, 332, 4}, 0.62, lime, bone.opacityTimes(0.12)});
    addText(list, "62% of $4,200 budget", textStyle(10, Font::Weight::regular, bone.opacityTimes(0.55)), 16,
            122, 200);
    addText(list, "Updated 5 min, 3 sec ago", textStyle(9, Font::Weight::regular, bone.opacityTimes(0.45)),
            16, 146, 332, foundation::Date::fromMillisecondsSince1970(1'760'520'600'000));
    list.commands.emplace_back(swiftui::PopClip{});
    return list;
}

} // namespace render::bench
