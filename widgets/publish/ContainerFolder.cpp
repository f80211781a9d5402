#include "widgets/publish/ContainerFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tessaro {

std::optional<std::string> makeContainerFolder(const std::filesystem::path& container) {
    std::error_code error;
    if (std::filesystem::is_directory(container, error)) {
        return std::nullopt;
    }
    std::filesystem::create_directories(container.parent_path(), error);
    if (error) {
        return "cannot make " + container.parent_path().string() + ": " + error.message();
    }
    // Another publisher may make it at the same moment; that is as good.
    if (::mkdir(container.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return "cannot make " + container.string() + ": " + std::strerror(errno);
    }
    if (!std::filesystem::is_directory(container, error)) {
        return container.string() + " is not a folder";
    }
    return std::nullopt;
}

} // namespace tessaro
