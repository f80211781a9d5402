#include "data/SnapshotLocation.h"

#include "platform/foundation/GroupContainer.h"

namespace tessaro {

std::optional<std::filesystem::path> snapshotFileLocation(const foundation::Bundle& bundle) {
    const auto setting = bundle.objectForInfoDictionaryKey("TessaroAppGroup");
    const auto* group = setting ? std::get_if<std::string>(&*setting) : nullptr;
    if (group == nullptr) {
        return std::nullopt;
    }
    const auto container = foundation::containerURLForSecurityApplicationGroupIdentifier(bundle, *group);
    if (!container) {
        return std::nullopt;
    }
    return *container / "widget.json";
}

} // namespace tessaro
