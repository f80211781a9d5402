#include "platform/widgetkit/host/WidgetChoice.h"

#include "platform/widgetkit/host/UsageError.h"

#include <algorithm>
#include <stdexcept>

namespace widgetkit::host {

const WidgetConfiguration& widgetOfKind(const TupleWidget& widgets, std::string_view kind) {
    const auto found = std::ranges::find_if(
        widgets, [kind](const WidgetConfiguration& widget) { return widget.kind() == kind; });
    if (found != widgets.end()) {
        return *found;
    }
    std::string valid;
    for (const WidgetConfiguration& widget : widgets) {
        valid += (valid.empty() ? "" : ", ") + widget.kind();
    }
    throw UsageError("unknown kind '" + std::string(kind) + "'; valid kinds: " + valid);
}

std::string familyList(const std::vector<WidgetFamily>& families) {
    std::string list;
    for (const WidgetFamily family : families) {
        list += (list.empty() ? "" : ", ") + std::string(name(family));
    }
    return list;
}

WidgetFamily supportedFamily(const WidgetConfiguration& widget, std::string_view text) {
    const std::optional<WidgetFamily> family = familyNamed(text);
    if (!family) {
        throw UsageError("unknown family '" + std::string(text) +
                         "'; valid: small, medium, large (or systemSmall, systemMedium, systemLarge)");
    }
    if (!widget.supports(*family)) {
        throw UsageError(widget.kind() + " supports: " + familyList(widget.supportedFamilies()));
    }
    return *family;
}

std::vector<Placement> everyPlacement(const TupleWidget& widgets) {
    std::vector<Placement> placements;
    for (const WidgetConfiguration& widget : widgets) {
        for (const WidgetFamily family : widget.supportedFamilies()) {
            placements.push_back({&widget, family});
        }
    }
    return placements;
}

std::string placementFileName(const Placement& placement) {
    const std::string& kind = placement.widget->kind();
    const bool plain = !kind.empty() && kind != "." && kind != ".." && std::ranges::none_of(kind, [](char c) {
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (!plain) {
        throw std::runtime_error("the widget kind '" + kind + "' cannot name a file");
    }
    return kind + "-" + std::string(name(placement.family)) + ".png";
}

} // namespace widgetkit::host
