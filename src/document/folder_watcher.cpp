#include "document/folder_watcher.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace grhw {

FolderWatcher::FolderWatcher(QObject *parent) : QObject(parent)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, &FolderWatcher::changed);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readNotices);
    }
}

FolderWatcher::~FolderWatcher()
{
    delete notifier_;
    if (inotify_ >= 0) {
        ::close(inotify_);
    }
}

bool FolderWatcher::watch(const std::string &folder)
{
    stop();
    if (inotify_ < 0) {
        return false;
    }
    watch_ = ::inotify_add_watch(inotify_, folder.c_str(),
                                 IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE |
                                     IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                     IN_ONLYDIR);
    return watch_ >= 0;
}

void FolderWatcher::stop()
{
    quiet_.stop();
    if (watch_ >= 0) {
        ::inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
    }
    // What the former folder reported is of no interest now.
    readNotices();
    quiet_.stop();
}

void FolderWatcher::readNotices()
{
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool any = false;
    while (inotify_ >= 0 && ::read(inotify_, buffer.data(), buffer.size()) > 0) {
        any = true;
    }
    if (any && watch_ >= 0) {
        quiet_.start(); // again from the start: reported once the folder is quiet
    }
}

} // namespace grhw
