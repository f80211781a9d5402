#include "data/Snapshot.h"
#include "data/SnapshotDecoder.h"
#include "data/SnapshotFile.h"
#include "platform/foundation/GroupContainer.h"
#include "platform/foundation/ISO8601.h"

namespace tessaro {

std::optional<Snapshot> Snapshot::load() {
    const auto bundle = foundation::Bundle::main();
    if (!bundle) {
        return std::nullopt;
    }
    return load(*bundle);
}

std::optional<Snapshot> Snapshot::load(const foundation::Bundle& bundle) {
    const auto setting = bundle.objectForInfoDictionaryKey("TessaroAppGroup");
    if (!setting) {
        return std::nullopt;
    }
    // Passed on exactly as written: the container lookup is what refuses an identifier that is not a
    // plain, entitled name.
    const auto* group = std::get_if<std::string>(&*setting);
    if (group == nullptr) {
        return std::nullopt;
    }
    const auto container = foundation::containerURLForSecurityApplicationGroupIdentifier(bundle, *group);
    if (!container) {
        return std::nullopt;
    }
    const auto contents = readSnapshotFile(*container / "widget.json");
    if (!contents) {
        return std::nullopt;
    }
    // The date reader exists only once there is something to decode.
    const DateReader readDate = [](std::string_view text) {
        return foundation::dateFromInternetDateTime(text);
    };
    auto decoded = decodeSnapshot(*contents, readDate);
    if (auto* snapshot = std::get_if<Snapshot>(&decoded)) {
        return std::move(*snapshot);
    }
    return std::nullopt;
}

} // namespace tessaro
