/*
 * Reads a whole text into memory, from standard input or a named file, and hands back either its
 * bytes or a sentence saying why not. Both sources share one read loop; a file's descriptor is
 * opened and closed around it, while standard input is left open.
 */
#include "widgets/publish/PublishInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro {

namespace {

PublishInput readDescriptor(int descriptor, const std::string& label, std::size_t limit) {
    std::string contents;
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {std::nullopt, "cannot read " + label + ": " + std::strerror(errno)};
        }
        if (count == 0) {
            return {std::move(contents), {}};
        }
        contents.append(buffer, static_cast<std::size_t>(count));
        // Checked after each read, so an endless input stops early, with at most one buffer held
        // beyond `limit`. Exactly `limit` bytes pass; one more is refused.
        if (contents.size() > limit) {
            return {std::nullopt, label + " is too large: more than " + std::to_string(limit) +
                                      " bytes, the most the widgets read"};
        }
    }
}

} // namespace

PublishInput readPublishInput(const std::string& name, std::size_t limit) {
    if (name == "-") {
        return readDescriptor(STDIN_FILENO, "standard input", limit);
    }
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {std::nullopt, "cannot open " + name + ": " + std::strerror(errno)};
    }
    struct stat status {};
    // Opening a folder read-only succeeds, so it is caught here, before the first read.
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return {std::nullopt, name + " is a folder"};
    }
    PublishInput input = readDescriptor(descriptor, name, limit);
    ::close(descriptor);
    return input;
}

} // namespace tessaro
