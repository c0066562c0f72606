#include "document/folder_watcher.h"

#include "files/absolute_path.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

namespace grhw {
namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                        IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderWatcher::FolderWatcher(QObject *parent) : QObject(parent)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FolderWatcher::report);
}

FolderWatcher::~FolderWatcher()
{
    // Deleted by hand so that it goes before its descriptor is closed; as a child object it would
    // outlive the descriptor.
    delete notifier_;
    if (inotify_ >= 0) {
        ::close(inotify_);
    }
}

bool FolderWatcher::watch(const std::string &folder)
{
    stop();
    return watchFolder(folder);
}

bool FolderWatcher::watchFile(const std::string &path)
{
    stop();
    file_ = path;
    fileName_ = std::filesystem::path(path).filename().string();
    if (!watchFolder(folderOf(path))) {
        return false;
    }
    watchFileIfThere();
    return true;
}

// The inotify instance is made at the first watch: a document that never has a file holds none.
bool FolderWatcher::watchFolder(const std::string &folder)
{
    if (inotify_ < 0) {
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ < 0) {
            return false;
        }
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readNotices);
    }
    folderWatch_ = ::inotify_add_watch(inotify_, folder.c_str(), kFolderEvents);
    return folderWatch_ >= 0;
}

void FolderWatcher::watchFileIfThere()
{
    if (file_.empty() || inotify_ < 0) {
        return;
    }
    // The same file again gives the watch it has; a file put in its place by renaming, a new one.
    if (const int watch = ::inotify_add_watch(inotify_, file_.c_str(), kFileEvents); watch >= 0) {
        fileWatches_.insert(watch);
    }
}

void FolderWatcher::stop()
{
    if (inotify_ >= 0) {
        for (const int watch : fileWatches_) {
            ::inotify_rm_watch(inotify_, watch);
        }
        if (folderWatch_ >= 0) {
            ::inotify_rm_watch(inotify_, folderWatch_);
        }
    }
    folderWatch_ = -1;
    fileWatches_.clear();
    file_.clear();
    fileName_.clear();
    // What was watched before reported is of no interest now.
    readNotices();
    quiet_.stop();
}

bool FolderWatcher::concerns(int watch, std::uint32_t mask, std::string_view name) const
{
    if ((mask & IN_IGNORED) != 0) {
        return false; // a watch ended: what ended it was reported before
    }
    if (watch == folderWatch_) {
        // Watching a file, only its own name in the folder, or the folder itself, matters.
        return file_.empty() || name.empty() || name == fileName_;
    }
    return fileWatches_.count(watch) != 0;
}

void FolderWatcher::readNotices()
{
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool any = false;
    ssize_t length = 0;
    while (inotify_ >= 0 && (length = ::read(inotify_, buffer.data(), buffer.size())) > 0) {
        const auto end = static_cast<std::size_t>(length);
        for (std::size_t at = 0; at + sizeof(inotify_event) <= end;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof(inotify_event));
            std::string_view name(buffer.data() + at + sizeof(inotify_event), event.len);
            name = name.substr(0, name.find('\0'));
            any = concerns(event.wd, event.mask, name) || any;
            if ((event.mask & IN_IGNORED) != 0) {
                fileWatches_.erase(event.wd);
            }
            at += sizeof(inotify_event) + event.len;
        }
    }
    if (any) {
        quiet_.start(); // again from the start: reported once all is quiet
    }
}

void FolderWatcher::report()
{
    watchFileIfThere(); // a file made or put there since the last look is watched from now on
    emit changed();
}

} // namespace grhw
