#include "document/file_watcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace grhw {

FileWatcher::FileWatcher(QObject *parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this))
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FileWatcher::lookAgain);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatcher::noticeActivity);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::noticeActivity);
}

void FileWatcher::watch(const std::string &path, std::optional<FileIdentity> identity)
{
    stop();
    path_ = path;
    known_ = identity;
    folder_ = QFileInfo(QString::fromStdString(path)).absolutePath();
    watcher_->addPath(folder_);
    watchFileIfThere();
}

void FileWatcher::stop()
{
    quiet_.stop();
    if (const QStringList watched = watcher_->files() + watcher_->directories();
        !watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
    path_.clear();
    folder_.clear();
    known_.reset();
}

void FileWatcher::noteOwnWrite(std::optional<FileIdentity> identity)
{
    known_ = identity;
    watchFileIfThere(); // a save by renaming made a new file, whose watch is not yet set
}

void FileWatcher::watchFileIfThere()
{
    const QString file = QString::fromStdString(path_);
    if (!path_.empty() && !watcher_->files().contains(file) && QFileInfo::exists(file)) {
        watcher_->addPath(file);
    }
}

void FileWatcher::noticeActivity()
{
    if (!path_.empty()) {
        quiet_.start(); // again from the start: reported once the file is quiet
    }
}

void FileWatcher::lookAgain()
{
    watchFileIfThere();
    const std::optional<FileIdentity> now = fileIdentityOf(path_);
    if (now == known_) {
        return;
    }
    known_ = now;
    if (now) {
        emit changed();
    } else {
        emit removed();
    }
}

} // namespace grhw
