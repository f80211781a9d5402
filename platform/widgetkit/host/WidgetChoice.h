#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "platform/widgetkit/bundle/WidgetBundle.h"

#include <string>
#include <string_view>
#include <vector>

namespace widgetkit::host {

// The widget of `kind`; a UsageError naming the valid kinds when there is none.
const WidgetConfiguration& widgetOfKind(const TupleWidget& widgets, std::string_view kind);

// The family `text` names ("medium" or "systemMedium"), when `widget` supports it; a UsageError
// naming the families it supports otherwise ("TessaroCategories supports: systemMedium").
WidgetFamily supportedFamily(const WidgetConfiguration& widget, std::string_view text);

// "systemSmall, systemMedium"
std::string familyList(const std::vector<WidgetFamily>& families);

// One widget in one of its families: what the gallery and a live host render.
struct Placement {
    const WidgetConfiguration* widget = nullptr;
    WidgetFamily family = WidgetFamily::systemSmall;
};

// Every widget in every family it supports, in bundle order.
std::vector<Placement> everyPlacement(const TupleWidget& widgets);

// The image's file name in a gallery or live folder: "TessaroTotal-systemSmall.png". Throws when the
// kind would not make a plain file name (empty, ".", "..", a "/" or a control character).
std::string placementFileName(const Placement& placement);

} // namespace widgetkit::host
