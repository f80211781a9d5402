#include "widgets/statusbar/BarFormat.h"

#include "platform/foundation/XmlText.h"

#include <nlohmann/json.hpp>

namespace tessaro {

namespace {

// Every text comes from the decoder (valid UTF-8) or the catalogues; still, a dump must never throw.
std::string jsonLine(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string tooltipMarkup(const BarState& state) {
    std::string markup;
    for (const TooltipLine& line : state.tooltip) {
        if (!markup.empty()) {
            markup += '\n';
        }
        const std::string text = foundation::xmlEscaped(line.text);
        markup += line.heading ? "<b>" + text + "</b>" : text;
    }
    return markup;
}

nlohmann::ordered_json classJson(const BarState& state) {
    if (state.classes.size() == 1) {
        return state.classes.front();
    }
    return state.classes;
}

std::string waybar(const BarState& state) {
    nlohmann::ordered_json line = {
        {"text", foundation::xmlEscaped(state.text)}, // Waybar reads it as markup too
        {"tooltip", tooltipMarkup(state)},
        {"class", classJson(state)},
    };
    if (state.percentage) {
        line["percentage"] = *state.percentage;
    }
    return jsonLine(line);
}

// One line of i3blocks' text form; a newline in it would start the next field.
std::string field(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text + "\n";
}

std::string i3blocks(const BarState& state, bool following) {
    if (following) {
        return jsonLine(
            {{"full_text", state.longText}, {"short_text", state.shortText}, {"color", state.colour}});
    }
    return field(state.longText) + field(state.shortText) + field(state.colour);
}

} // namespace

std::string barOutput(const BarState& state, BarFormat format, bool following) {
    switch (format) {
    case BarFormat::waybar:
        return waybar(state);
    case BarFormat::i3blocks:
        return i3blocks(state, following);
    case BarFormat::plain:
        return field(state.longText);
    }
    return {};
}

} // namespace tessaro
