#pragma once

#include "platform/swiftui/View.h"

#include <string>

namespace tessaro {

// The small upper-case label in the accent colour that heads a widget or a section.
struct Eyebrow : swiftui::Modifiers<Eyebrow> {
    std::string text;

    explicit Eyebrow(std::string text) : text(std::move(text)) {}
    swiftui::View body(const swiftui::Environment& environment) const;
};

} // namespace tessaro
