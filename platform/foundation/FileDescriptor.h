#pragma once

#include <cstddef>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace foundation {

// An open file descriptor, closed on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// `path` opened for reading when it is a regular file of at most `maximumSize` bytes, its status in
// `status`; a descriptor below 0 otherwise. Never waits for a writer on a FIFO.
FileDescriptor openRegularFile(const std::filesystem::path& path, std::size_t maximumSize,
                               struct stat& status);

} // namespace foundation
