#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <algorithm>

namespace widgetkit {

bool WidgetConfiguration::supports(WidgetFamily family) const {
    return std::ranges::find(families_, family) != families_.end();
}

WidgetConfiguration WidgetConfiguration::configurationDisplayName(swiftui::LocalizedStringKey name) const {
    WidgetConfiguration copy = *this;
    copy.displayName_ = std::move(name);
    return copy;
}

WidgetConfiguration WidgetConfiguration::description(swiftui::LocalizedStringKey text) const {
    WidgetConfiguration copy = *this;
    copy.description_ = std::move(text);
    return copy;
}

WidgetConfiguration WidgetConfiguration::supportedFamilies(std::vector<WidgetFamily> families) const {
    WidgetConfiguration copy = *this;
    copy.families_ = std::move(families);
    return copy;
}

} // namespace widgetkit
