#include "platform/foundation/FileDescriptor.h"

#include <fcntl.h>

namespace foundation {

FileDescriptor openRegularFile(const std::filesystem::path& path, std::size_t maximumSize,
                               struct stat& status) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return file;
    }
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::size_t>(status.st_size) > maximumSize) {
        return FileDescriptor(-1);
    }
    return file;
}

} // namespace foundation
