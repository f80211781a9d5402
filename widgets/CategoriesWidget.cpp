#include "widgets/CategoriesWidget.h"

#include "timeline/Provider.h"
#include "views/CategoriesView.h"

namespace tessaro {

using swiftui::LocalizedStringKey;
using widgetkit::WidgetFamily;

widgetkit::WidgetConfiguration CategoriesWidget::body() const {
    return widgetkit::StaticConfiguration(kind, Provider{},
                                          [](const Entry& entry) { return CategoriesView(entry); })
        .configurationDisplayName(LocalizedStringKey("By category"))
        .description(LocalizedStringKey("AI models, cloud, databases and communications this month."))
        .supportedFamilies({WidgetFamily::systemMedium});
}

} // namespace tessaro
