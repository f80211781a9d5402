#include "platform/widgetkit/host/FileWatch.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace widgetkit::host {

namespace {

// In the file's own folder: what changes the file's content or which file the name leads to.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                                      IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// In a folder above it: a folder on the way that appears.
constexpr std::uint32_t kAncestorEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FileWatch::FileWatch(std::filesystem::path file) : file_(std::move(file)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        arm();
    }
}

FileWatch::~FileWatch() {
    if (inotify_ >= 0) {
        ::close(inotify_);
    }
}

void FileWatch::arm() {
    if (watch_ >= 0) {
        ::inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
    }
    // The file's folder, else the nearest folder above it that can be watched.
    for (std::filesystem::path folder = file_.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const bool own = folder == file_.parent_path();
        watch_ =
            ::inotify_add_watch(inotify_, folder.c_str(), (own ? kFileEvents : kAncestorEvents) | IN_ONLYDIR);
        if (watch_ >= 0) {
            watched_ = folder;
            return;
        }
        if (folder == folder.root_path()) {
            break;
        }
    }
}

bool FileWatch::takeEvents() {
    if (inotify_ < 0) {
        return false;
    }
    const bool watchingOwnFolder = watched_ == file_.parent_path() && watch_ >= 0;
    const std::string name = file_.filename().string();
    bool changed = false;
    bool rearm = false;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break; // EAGAIN: nothing more pending
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) != 0) {
                changed = true;
                rearm = true;
            } else if (!watchingOwnFolder) {
                rearm = true; // something appeared above: perhaps the way down is open now
                changed = true;
            } else if (event->len > 0 && name == event->name) {
                changed = true;
            }
        }
    }
    if (rearm) {
        arm();
    }
    return changed;
}

} // namespace widgetkit::host
