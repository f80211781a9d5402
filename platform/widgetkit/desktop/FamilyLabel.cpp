#include "platform/widgetkit/desktop/FamilyLabel.h"

#include "platform/swiftui/LocalizedStringKey.h"

namespace widgetkit::desktop {

std::string familyLabel(WidgetFamily family) {
    switch (family) {
    case WidgetFamily::systemSmall:
        // TRANSLATORS: a widget's size, in its right-click menu.
        return swiftui::LocalizedStringKey("Small").resolved();
    case WidgetFamily::systemMedium:
        // TRANSLATORS: a widget's size, in its right-click menu.
        return swiftui::LocalizedStringKey("Medium").resolved();
    case WidgetFamily::systemLarge:
        // TRANSLATORS: a widget's size, in its right-click menu.
        return swiftui::LocalizedStringKey("Large").resolved();
    }
    return "";
}

} // namespace widgetkit::desktop
