#include "widgets/SourcesWidget.h"

#include "timeline/Provider.h"
#include "views/SourcesView.h"

namespace tessaro {

using swiftui::LocalizedStringKey;
using widgetkit::WidgetFamily;

widgetkit::WidgetConfiguration SourcesWidget::body() const {
    return widgetkit::StaticConfiguration(kind, Provider{},
                                          [](const Entry& entry) { return SourcesView(entry); })
        .configurationDisplayName(LocalizedStringKey("Top sources"))
        .description(LocalizedStringKey("Your biggest bills this month, by source."))
        .supportedFamilies({WidgetFamily::systemMedium, WidgetFamily::systemLarge});
}

} // namespace tessaro
