#include "widgets/publish/DurableReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro {

namespace {

std::string reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Writes all of `contents`, however the system splits it.
bool writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The temporary's own steps: written, flushed, closed; false with errno set on the first that fails.
bool fill(int descriptor, std::string_view contents) {
    // mkostemp makes it 0600 already; said again so that no umask or later change can widen it.
    if (::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0 || !writeAll(descriptor, contents) ||
        ::fsync(descriptor) != 0) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return false;
    }
    // A close can report a write the disk refused late (NFS, some FUSE file systems).
    return ::close(descriptor) == 0;
}

} // namespace

std::optional<std::string> replaceFileDurably(const std::filesystem::path& file, std::string_view contents) {
    const std::filesystem::path folder = file.parent_path();
    // Hidden, so a listing of the container does not show a half-made file; unique to this writer.
    // Put together piece by piece: GCC 12 at -O3 warns falsely about "literal" + a temporary string.
    std::string hidden = ".";
    hidden += file.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return reason("cannot write in " + folder.string(), errno);
    }
    if (!fill(descriptor, contents)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return reason("cannot write " + temporary, error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return reason("cannot rename " + temporary + " to " + file.string(), error);
    }
    // The rename is in the folder's entries: flushed only with the folder.
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return reason("cannot open " + folder.string() + " to flush it", errno);
    }
    const bool flushed = ::fsync(directory) == 0;
    const int error = errno;
    ::close(directory);
    if (!flushed) {
        return reason("cannot flush " + folder.string(), error);
    }
    return std::nullopt;
}

} // namespace tessaro
