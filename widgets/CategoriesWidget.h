#pragma once

#include "platform/widgetkit/bundle/WidgetConfiguration.h"

namespace tessaro {

// "By category": the month's spend in up to four categories; medium only.
struct CategoriesWidget {
    static constexpr const char* kind = "TessaroCategories";
    widgetkit::WidgetConfiguration body() const;
};

} // namespace tessaro
