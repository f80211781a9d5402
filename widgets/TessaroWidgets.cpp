#include "widgets/TessaroWidgets.h"

#include "widgets/CategoriesWidget.h"
#include "widgets/SourcesWidget.h"
#include "widgets/TotalWidget.h"

namespace tessaro {

widgetkit::TupleWidget TessaroWidgets::body() const {
    return widgetkit::tupleWidget(TotalWidget{}, CategoriesWidget{}, SourcesWidget{});
}

} // namespace tessaro
