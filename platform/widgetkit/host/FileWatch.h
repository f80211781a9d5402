#pragma once

#include <filesystem>

namespace widgetkit::host {

// Follows one file through the kernel's inotify: written and closed, replaced by a rename, created,
// removed. It watches the file's folder (a replaced file is a new inode, which a watch on the file
// itself would miss); while the folder does not exist yet, the nearest folder above it that does, and
// moves down as the folders appear. Never blocks: the caller polls descriptor().
class FileWatch {
public:
    explicit FileWatch(std::filesystem::path file);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Readable when something happened; -1 when the system gave no inotify instance (nothing is followed).
    int descriptor() const { return inotify_; }

    // Reads what is pending; true when it may have changed the file (the file itself, or a folder on
    // its way that appeared or went).
    bool takeEvents();

private:
    void arm();

    std::filesystem::path file_;
    std::filesystem::path watched_; // the folder now watched
    int inotify_ = -1;
    int watch_ = -1;
};

} // namespace widgetkit::host
