#include "platform/widgetkit/WidgetFamily.h"

#include <array>
#include <utility>

namespace widgetkit {

namespace {

struct FamilyNames {
    WidgetFamily family;
    std::string_view full;
    std::string_view shortName;
};

constexpr std::array<FamilyNames, 3> kFamilies{{
    {WidgetFamily::systemSmall, "systemSmall", "small"},
    {WidgetFamily::systemMedium, "systemMedium", "medium"},
    {WidgetFamily::systemLarge, "systemLarge", "large"},
}};

} // namespace

std::string_view name(WidgetFamily family) {
    for (const FamilyNames& names : kFamilies) {
        if (names.family == family) {
            return names.full;
        }
    }
    return "systemMedium";
}

std::optional<WidgetFamily> familyNamed(std::string_view text) {
    for (const FamilyNames& names : kFamilies) {
        if (text == names.full || text == names.shortName) {
            return names.family;
        }
    }
    return std::nullopt;
}

} // namespace widgetkit
