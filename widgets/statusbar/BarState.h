#pragma once

#include "data/Snapshot.h"
#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro {

// One line of a status bar's tooltip: plain text (markup is the format's business), a heading or not.
struct TooltipLine {
    std::string text;
    bool heading = false;

    friend bool operator==(const TooltipLine&, const TooltipLine&) = default;
};

// The month at a glance, as a status bar shows it, in the user's language with amounts as the widgets
// write them. The same facts serve every bar's format.
struct BarState {
    // "empty"; else "on-pace" or "over-budget", with "sample" and "stale" added when they hold.
    std::vector<std::string> classes;
    std::string text;      // the total without cents: "$2,597"
    std::string longText;  // with the forecast: "$2,597 · On pace for $3,097"
    std::string shortText; // for a narrow bar: "$2,597"
    std::vector<TooltipLine> tooltip;
    std::optional<int> percentage; // share of the budget, when there is one above zero
    std::string colour;            // "#rrggbb" for bars that colour the text themselves

    friend bool operator==(const BarState&, const BarState&) = default;
};

// Figures last updated longer ago than this are stale: the companion has stopped publishing.
inline constexpr double kStaleAfterSeconds = 24 * 60 * 60;

// What a bar shows at `now` of `snapshot`; with none (no file, or one the widgets refuse), the empty
// state's text and nothing else.
BarState barState(const std::optional<Snapshot>& snapshot, foundation::Date now);

// The next moment after `now` at which barState reads otherwise with no new file (the figures turning
// stale), or nothing.
std::optional<foundation::Date> barStateChangesAt(const std::optional<Snapshot>& snapshot,
                                                  foundation::Date now);

} // namespace tessaro
