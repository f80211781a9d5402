#include "platform/foundation/SteadyFileContents.h"

#include "platform/foundation/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same file, in the same state as far as its status tells.
bool sameVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
}

// Reads from the start, at most `maximumSize` + 1 bytes, so that a file grown past the limit shows.
std::optional<std::string> readFromStart(int fd, std::size_t maximumSize, std::size_t expected) {
    std::string contents(expected, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (contents.size() > maximumSize) {
                return std::nullopt;
            }
            contents.resize(std::min(std::max<std::size_t>(contents.size() * 2, 4096), maximumSize + 1));
        }
        const ssize_t got =
            ::pread(fd, contents.data() + filled, contents.size() - filled, static_cast<off_t>(filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    contents.resize(filled);
    return contents;
}

// Waits for a write in progress on the file to end. Asking where its data starts takes the file's
// lock on ext4, tmpfs and btrfs, which a write holds from its start (when it sets the times) to its end;
// elsewhere this returns at once and the other checks stand alone.
void awaitWriteInProgress(int fd) {
    (void)::lseek(fd, 0, SEEK_DATA);
}

} // namespace

std::optional<std::string> contentsOfSteadyFile(const std::filesystem::path& path, std::size_t maximumSize) {
    struct stat opened {};
    const FileDescriptor file = openRegularFile(path, maximumSize, opened);
    if (file.get() < 0) {
        return std::nullopt;
    }
    // Status first, then the wait: a write that began before the status is over before the read, and
    // one that begins after it moves the times (the kernel gives a write after a status query a time
    // of its own, however soon it comes).
    awaitWriteInProgress(file.get());
    const auto size = static_cast<std::size_t>(opened.st_size);

    const std::optional<std::string> first = readFromStart(file.get(), maximumSize, size);
    if (!first || first->size() != size) {
        return std::nullopt;
    }
    // Where a write in progress cannot be awaited, one caught halfway may have set the times before
    // the status was taken; its bytes then differ between two reads, unless it stalls throughout.
    const std::optional<std::string> second = readFromStart(file.get(), maximumSize, size);
    if (!second || *second != *first) {
        return std::nullopt;
    }

    // A write that overlapped the reads is over once this returns, and its times show below.
    awaitWriteInProgress(file.get());
    struct stat afterwards {};
    struct stat named {};
    if (::fstat(file.get(), &afterwards) != 0 || !sameVersion(opened, afterwards) ||
        ::stat(path.c_str(), &named) != 0 || !sameVersion(opened, named)) {
        return std::nullopt;
    }
    return first;
}

} // namespace foundation
