#pragma once

// Watches one folder for what any program does in it: files made, written, changed in their
// attributes, renamed in, out or within it, removed. One watch on the folder sees all of it,
// whatever number of files it holds (a watch per file would run into the system's limit on
// watches). A change is reported once the folder has been quiet for a moment, so a program that
// writes several files, or one file in several writes, makes one report.

#include <QObject>
#include <QTimer>

#include <string>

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

    // Watches `folder`, forgetting the one watched before; false when it cannot be watched.
    bool watch(const std::string &folder);
    void stop();
    // Something happened in the folder and is not yet reported.
    bool isReportDue() const { return quiet_.isActive(); }

signals:
    void changed();

private:
    void readNotices();

    int inotify_ = -1;
    int watch_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QTimer quiet_;
};

} // namespace grhw
