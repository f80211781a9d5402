#include "widgets/TotalWidget.h"

#include "timeline/Provider.h"
#include "views/TotalView.h"

namespace tessaro {

using swiftui::LocalizedStringKey;
using widgetkit::WidgetFamily;

widgetkit::WidgetConfiguration TotalWidget::body() const {
    return widgetkit::StaticConfiguration(kind, Provider{},
                                          [](const Entry& entry) { return TotalView(entry); })
        .configurationDisplayName(LocalizedStringKey("Monthly total"))
        .description(LocalizedStringKey("This month's spend, the forecast and the last two weeks."))
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium});
}

} // namespace tessaro
