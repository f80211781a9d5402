#pragma once

#include <optional>
#include <string_view>

namespace widgetkit {

// The size class in which the host renders a widget.
enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

// "systemSmall", "systemMedium", "systemLarge".
std::string_view name(WidgetFamily family);
// Accepts the full name or the short one ("small", "medium", "large").
std::optional<WidgetFamily> familyNamed(std::string_view text);

} // namespace widgetkit
