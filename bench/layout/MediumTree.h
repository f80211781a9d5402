#pragma once

#include "platform/swiftui/View.h"

namespace swiftui::bench {

// A medium widget's worth of views (about thirty, forty with the bars): a total that shrinks to fit,
// its forecast, a budget bar, a footer, two list rows with share bars and a chart of fourteen days,
// on a dark background. Written with the toolkit only, like the widget views.
View mediumTree();

} // namespace swiftui::bench
