/*
 * Turns the folder watch's reports of activity into changed or removed, by comparing the file's
 * identity now with the one last known.
 */
#include "document/file_watcher.h"

namespace grhw {

FileWatcher::FileWatcher(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &FolderWatcher::changed, this, &FileWatcher::lookAgain);
}

void FileWatcher::watch(const std::string &path, std::optional<FileIdentity> identity)
{
    path_ = path;
    known_ = identity;
    watcher_.watchFile(path);
}

void FileWatcher::stop()
{
    watcher_.stop();
    path_.clear();
    known_.reset();
}

void FileWatcher::lookAgain()
{
    if (path_.empty()) {
        return;
    }
    const std::optional<FileIdentity> now = fileIdentityOf(path_);
    if (now == known_) {
        return;
    }
    // Stored before the signal, so a slot that calls watch or noteOwnWrite has the last word.
    known_ = now;
    if (now) {
        emit changed();
    } else {
        emit removed();
    }
}

} // namespace grhw
