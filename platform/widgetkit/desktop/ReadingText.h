#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/DisplayList.h"

#include <string>
#include <vector>

namespace widgetkit::desktop {

// The texts a laid-out widget shows, as a screen reader is to read them: one phrase a text, in the
// list's order, which is the order the view declares them in (reading order in either direction: a
// right-to-left layout moves the frames, not the order). The lines of a wrapped text are one phrase,
// and so are texts set side by side on one line in one style (the footer's "12 sec" and "ago"); a
// separator dot at the end of a text ("Sample data ·") ends its phrase and is not read. A text drawn
// twice in the same place is read once. Elapsed times are read to the minute ("0 min", "5 min"), so
// the phrases stay the same while the widget counts seconds.
std::vector<std::string> readingPhrases(const swiftui::DisplayList& list, foundation::Date now);

// The phrases joined by ", ": "Spent in October, $2,597, On pace for $3,097, Sample data, 0 min ago".
std::string readingText(const swiftui::DisplayList& list, foundation::Date now);

} // namespace widgetkit::desktop
