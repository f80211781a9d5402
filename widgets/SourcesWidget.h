#pragma once

#include "platform/widgetkit/bundle/WidgetConfiguration.h"

namespace tessaro {

// "Top sources": the biggest bills by source; medium and large.
struct SourcesWidget {
    static constexpr const char* kind = "TessaroSources";
    widgetkit::WidgetConfiguration body() const;
};

} // namespace tessaro
