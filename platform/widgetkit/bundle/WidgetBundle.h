#pragma once

#include "platform/widgetkit/bundle/WidgetConfiguration.h"

#include <utility>
#include <vector>

namespace widgetkit {

// The widgets a program offers, in the order the gallery lists them.
using TupleWidget = std::vector<WidgetConfiguration>;

template <Widget... Widgets> TupleWidget tupleWidget(const Widgets&... widgets) {
    return TupleWidget{WidgetConfiguration(widgets.body())...};
}

// A bundle: a value whose body lists its widgets.
template <typename T>
concept WidgetBundle = requires(const T& bundle) {
    { bundle.body() } -> std::convertible_to<TupleWidget>;
};

} // namespace widgetkit
