#pragma once

#include "platform/swiftui/Layout.h"
#include "tests/swiftui/FakeTextMeasurer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace swiftui::testing {

// Lays a view out with the fake measurer (fixed metrics: characters 0.5 × size wide, lines 1.2 × size).
inline LayoutResult layOut(const View& view, Size size, const Environment& environment = {}) {
    static const FakeTextMeasurer measurer;
    return layoutView(view, size, environment, measurer);
}

// The frame of the view tagged with `identifier`; fails the test when there is none.
inline Rect frameOf(const LayoutResult& result, const std::string& identifier) {
    const LaidOutView* view = result.root.find(identifier);
    EXPECT_NE(view, nullptr) << "no view tagged " << identifier;
    return view != nullptr ? view->frame : Rect{};
}

template <typename Command> std::vector<Command> commandsOf(const DisplayList& list) {
    std::vector<Command> found;
    for (const DisplayCommand& command : list.commands) {
        if (const auto* wanted = std::get_if<Command>(&command)) {
            found.push_back(*wanted);
        }
    }
    return found;
}

inline bool finite(Rect rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height) && rect.width >= 0 && rect.height >= 0;
}

inline bool finite(Color color) {
    return std::isfinite(color.red) && std::isfinite(color.green) && std::isfinite(color.blue) &&
           std::isfinite(color.opacity);
}

// Every number of the list is finite and every size non-negative.
inline bool allFinite(const DisplayList& list) {
    if (!std::isfinite(list.size.width) || !std::isfinite(list.size.height)) {
        return false;
    }
    for (const DisplayCommand& command : list.commands) {
        const bool ok = std::visit(
            [](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, FillRect>) {
                    return finite(c.frame) && finite(c.color);
                } else if constexpr (std::is_same_v<T, FillRoundedRect>) {
                    return finite(c.frame) && std::isfinite(c.cornerRadius) && finite(c.color);
                } else if constexpr (std::is_same_v<T, TextRun>) {
                    return finite(c.frame) && std::isfinite(c.style.font.size) &&
                           std::isfinite(c.style.tracking) && finite(c.style.color);
                } else if constexpr (std::is_same_v<T, ProgressBar>) {
                    return finite(c.frame) && std::isfinite(c.value) && finite(c.tint) && finite(c.track);
                } else if constexpr (std::is_same_v<T, PushClip>) {
                    return finite(c.frame) && std::isfinite(c.cornerRadius);
                } else {
                    return true;
                }
            },
            command);
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace swiftui::testing
