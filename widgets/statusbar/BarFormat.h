#pragma once

#include "widgets/statusbar/BarState.h"

#include <string>

namespace tessaro {

enum class BarFormat {
    waybar,   // one JSON object: text, tooltip (Pango markup), class, percentage
    i3blocks, // full text, short text and colour, a line each; one JSON object a line when following
    plain,    // one line of text (polybar's custom/script)
};

// What the bar reads for `state`, ending with a newline. `following`: the command stays running and
// prints one update a line, which i3blocks reads only in its JSON form (format=json).
std::string barOutput(const BarState& state, BarFormat format, bool following);

} // namespace tessaro
