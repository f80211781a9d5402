#include "bench/host/SampleDataHome.h"

#include "data/Snapshot.h"
#include "data/SnapshotJson.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tessaro::bench {

std::string useSampleDataHome() {
    std::string folder = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    const std::filesystem::path container =
        std::filesystem::path(folder) / "group-containers" / "group.tessaro.shared";
    std::filesystem::create_directories(container);
    nlohmann::ordered_json document = snapshotJson(Snapshot::preview());
    document["sample"] = false;
    std::ofstream(container / "widget.json") << document.dump();
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return folder;
}

void removeDataHome(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace tessaro::bench
