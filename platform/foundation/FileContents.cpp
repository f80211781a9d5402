#include "platform/foundation/FileContents.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

std::optional<std::string> contentsOfFile(const std::filesystem::path& path, std::size_t maximumSize) {
    struct stat status {};
    const FileDescriptor file = openRegularFile(path, maximumSize, status);
    if (file.get() < 0) {
        return std::nullopt;
    }

    std::string contents;
    contents.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        // Asking for one byte past the limit tells a file that grew beyond it since fstat.
        const std::size_t wanted = std::min(chunk.size(), maximumSize + 1 - contents.size());
        const ssize_t got = ::read(file.get(), chunk.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        contents.append(chunk.data(), static_cast<std::size_t>(got));
        if (contents.size() > maximumSize) {
            return std::nullopt;
        }
    }
    return contents;
}

} // namespace foundation
