#include "platform/foundation/FileProblem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a plain file";
}

} // namespace

std::string whyFileIsUnreadable(const std::filesystem::path& path, std::size_t maximumSize) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0) {
            return "missing (a symbolic link to nothing)";
        }
        return error == ENOENT ? "missing" : "unreadable: " + std::string(std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file (" + kindOf(status.st_mode) + ")";
    }
    if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > maximumSize) {
        return "too large: " + std::to_string(status.st_size) + " bytes, at most " +
               std::to_string(maximumSize);
    }
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) {
        return "unreadable: " + std::string(std::strerror(errno));
    }
    ::close(file);
    return "unreadable: it changed while it was read";
}

} // namespace foundation
