#pragma once

// The editor's one watch on the file system, for a folder or for one file in it. It sees what
// any program does there: files made, written, changed in their attributes, renamed in, out or
// within the folder, removed. One watch on the folder sees all of it, whatever number of files
// it holds (a watch per file would run into the system's limit on watches); a file's watch
// adds a watch on the file itself, so a file reached through a symbolic link is seen changing
// in its own folder too. A change is reported once all has been quiet for a moment, so a
// program that writes several files, or one file in several writes, makes one report.

#include <QObject>
#include <QTimer>

#include <set>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace grhw {

class FolderWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kQuietMilliseconds = 150;

    explicit FolderWatcher(QObject *parent = nullptr);
    ~FolderWatcher() override;
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Watches `folder`, forgetting what was watched before; false when it cannot be watched.
    bool watch(const std::string &folder);
    // Watches the file `path` alone, there or not: what happens to its name in its folder, and
    // to the file itself. Forgets what was watched before; false when the folder cannot be
    // watched.
    bool watchFile(const std::string &path);
    void stop();
    // Something happened and is not yet reported.
    bool isReportDue() const { return quiet_.isActive(); }

signals:
    void changed();

private:
    bool watchFolder(const std::string &folder);
    void watchFileIfThere();
    void readNotices();
    bool concerns(int watch, std::uint32_t mask, std::string_view name) const;
    void report();

    int inotify_ = -1;
    int folderWatch_ = -1;
    std::set<int> fileWatches_; // the watched file's, and those of files it was before
    std::string file_;          // the watched file's path; empty when watching a folder
    std::string fileName_;      // its name in its folder
    QSocketNotifier *notifier_ = nullptr;
    QTimer quiet_;
};

} // namespace grhw
