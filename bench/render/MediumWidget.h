#pragma once

#include "platform/swiftui/DisplayList.h"

namespace render::bench {

// A display list like a medium widget's (364 × 170 points, about 30 commands): a rounded dark card, an
// eyebrow with tracking, a 34-point bold total, a forecast line, a row of daily bars, a budget bar and a
// footer with an elapsed time. Its texts are measured with the real measurer, as layout would.
swiftui::DisplayList mediumWidget();

} // namespace render::bench
