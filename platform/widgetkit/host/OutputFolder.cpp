#include "platform/widgetkit/host/OutputFolder.h"

#include "platform/widgetkit/host/OutputError.h"
#include "platform/widgetkit/host/UsageError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace widgetkit::host {

std::string prepareOutputFolder(const std::string& folder) {
    if (folder.empty()) {
        throw UsageError("the output folder is empty; name a folder such as out/gallery");
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw OutputError("cannot make the folder " + folder + ": " + error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw OutputError(folder + " is not a folder");
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw OutputError("cannot write in " + folder + ": " + std::strerror(errno));
    }
    return folder.back() == '/' ? folder : folder + "/";
}

} // namespace widgetkit::host
