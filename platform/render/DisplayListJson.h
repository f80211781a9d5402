#pragma once

#include "platform/swiftui/DisplayList.h"

#include <nlohmann/json.hpp>

namespace render {

// A readable dump of a display list, for tests and for the host's `--json` output:
//   {"size": [w, h], "commands": [{"op": "rect", "frame": [x, y, w, h], "color": "#rrggbb", ...}, ...]}
// Each command has "op" (rect, roundedRect, text, progress, clip, endClip) and, but for endClip, its
// "frame"; rect, roundedRect and text their "color" and "opacity"; roundedRect and clip their
// "cornerRadius"; text its "text" (exactly as drawn), "font" {"size", "weight"}, "tracking",
// "monospacedDigits" and, when set, "elapsedSince" (ISO 8601 in UTC with milliseconds, as
// foundation::internetDateTime writes it); progress its "value", "tint", "tintOpacity", "trackColor"
// and "trackOpacity".
//
// Lengths are rounded to 0.01 point and opacities, values and font sizes to 0.001, so dumps compare
// as text. A non-finite number (which layout never writes) is dumped as null, so a fault shows where it is.
nlohmann::json displayListJson(const swiftui::DisplayList& list);

} // namespace render
