#pragma once

#include "platform/widgetkit/bundle/WidgetBundle.h"

namespace tessaro {

// The extension's entry: the three widgets, in the order the gallery lists them.
struct TessaroWidgets {
    widgetkit::TupleWidget body() const;

    // Hands the bundle to the widget host, which runs the command line; returns the exit code.
    static int main(int argc, char** argv);
};

static_assert(widgetkit::WidgetBundle<TessaroWidgets>);

} // namespace tessaro
