#include "platform/render/DisplayListJson.h"

#include "platform/foundation/ISO8601.h"
#include "platform/render/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace render {
namespace {

using nlohmann::json;

json rounded(double value, double step) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    if (std::abs(value) > 1e12) {
        return value; // beyond any canvas; rounding would only lose digits
    }
    const double result = std::round(value / step) * step;
    // Printed with the fewest digits that read back the same, 0.1 + 0.2 would show as 0.30000000000000004.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", result);
    const double tidy = std::strtod(text, nullptr);
    return tidy == 0 ? 0.0 : tidy; // no "-0"
}

json points(double value) {
    return rounded(value, 0.01);
}

json fraction(double value) {
    return rounded(value, 0.001);
}

json frameJson(const swiftui::Rect& frame) {
    return json::array({points(frame.x), points(frame.y), points(frame.width), points(frame.height)});
}

int byte(double component) {
    if (std::isnan(component)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

std::string hex(const swiftui::Color& color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.red), byte(color.green), byte(color.blue));
    return text;
}

const char* weightName(swiftui::Font::Weight weight) {
    switch (weight) {
    case swiftui::Font::Weight::regular:
        return "regular";
    case swiftui::Font::Weight::medium:
        return "medium";
    case swiftui::Font::Weight::semibold:
        return "semibold";
    case swiftui::Font::Weight::bold:
        return "bold";
    }
    return "regular";
}

struct CommandJson {
    json operator()(const swiftui::FillRect& command) const {
        return {{"op", "rect"},
                {"frame", frameJson(command.frame)},
                {"color", hex(command.color)},
                {"opacity", fraction(command.color.opacity)}};
    }
    json operator()(const swiftui::FillRoundedRect& command) const {
        return {{"op", "roundedRect"},
                {"frame", frameJson(command.frame)},
                {"cornerRadius", points(command.cornerRadius)},
                {"color", hex(command.color)},
                {"opacity", fraction(command.color.opacity)}};
    }
    json operator()(const swiftui::TextRun& command) const {
        json text = {{"op", "text"},
                     {"frame", frameJson(command.frame)},
                     {"text", drawableText(command.text)}, // what is drawn, and what a JSON dump can hold
                     {"font",
                      {{"size", fraction(command.style.font.size)},
                       {"weight", weightName(command.style.font.weight)}}},
                     {"tracking", points(command.style.tracking)},
                     {"monospacedDigits", command.style.monospacedDigits},
                     {"color", hex(command.style.color)},
                     {"opacity", fraction(command.style.color.opacity)}};
        if (command.elapsedSince) {
            text["elapsedSince"] = foundation::internetDateTime(*command.elapsedSince);
        }
        return text;
    }
    json operator()(const swiftui::ProgressBar& command) const {
        json bar{{"op", "progress"},
                 {"frame", frameJson(command.frame)},
                 {"value", fraction(command.value)},
                 {"tint", hex(command.tint)},
                 {"tintOpacity", fraction(command.tint.opacity)},
                 {"trackColor", hex(command.track)},
                 {"trackOpacity", fraction(command.track.opacity)}};
        if (command.fillsFromRight) {
            bar["fillsFromRight"] = true;
        }
        return bar;
    }
    json operator()(const swiftui::PushClip& command) const {
        return {{"op", "clip"},
                {"frame", frameJson(command.frame)},
                {"cornerRadius", points(command.cornerRadius)}};
    }
    json operator()(const swiftui::PopClip&) const { return {{"op", "endClip"}}; }
};

} // namespace

nlohmann::json displayListJson(const swiftui::DisplayList& list) {
    json commands = json::array();
    for (const swiftui::DisplayCommand& command : list.commands) {
        commands.push_back(std::visit(CommandJson{}, command));
    }
    return {{"size", json::array({points(list.size.width), points(list.size.height)})},
            {"commands", std::move(commands)}};
}

} // namespace render
