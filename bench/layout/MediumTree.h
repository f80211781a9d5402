#pragma once

#include "platform/swiftui/View.h"

namespace swiftui::bench {

// A medium widget's worth of views (about thirty): a header line, three list rows with share bars, a
// total with a shrinking amount, a budget bar, a bar chart of fourteen days and a footer, on a dark
// background. Written with the toolkit only, like the widget views.
View mediumTree();

} // namespace swiftui::bench
