#include "data/SnapshotFile.h"

#include "platform/foundation/SteadyFileContents.h"

namespace tessaro {

std::optional<std::string> readSnapshotFile(const std::filesystem::path& path) {
    return foundation::contentsOfSteadyFile(path, kMaximumSnapshotFileSize);
}

} // namespace tessaro
