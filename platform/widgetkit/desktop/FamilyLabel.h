#pragma once

#include "platform/widgetkit/WidgetFamily.h"

#include <string>

namespace widgetkit::desktop {

// A family's size as the menu and the gallery show it to people, in the user's language.
std::string familyLabel(WidgetFamily family);

} // namespace widgetkit::desktop
