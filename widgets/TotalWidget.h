#pragma once

#include "platform/widgetkit/bundle/WidgetConfiguration.h"

namespace tessaro {

// "Monthly total": this month's spend, the forecast and the last two weeks; small and medium.
struct TotalWidget {
    static constexpr const char* kind = "TessaroTotal";
    widgetkit::WidgetConfiguration body() const;
};

} // namespace tessaro
