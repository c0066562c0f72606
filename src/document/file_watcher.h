#pragma once

// Watches one file for what other programs do to it: changed in place, replaced by renaming,
// removed, removed and written again. It watches the file and its folder (a file replaced by
// renaming is another file, which only the folder's watch sees arrive), and reports a change
// once the file has been quiet for a moment, so one save by another program is one report.
// The editor's own writes are told to it and not reported.

#include "files/file_identity.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

class QFileSystemWatcher;

namespace grhw {

class FileWatcher : public QObject
{
    Q_OBJECT

public:
    // How long the file must be quiet before a change is reported.
    static constexpr int kQuietMilliseconds = 150;

    explicit FileWatcher(QObject *parent = nullptr);

    // Watches `path`, which holds `identity` as this editor last read or wrote it (nothing
    // where no file is there). Watching another path forgets the first.
    void watch(const std::string &path, std::optional<FileIdentity> identity);
    void stop();

    // This editor has just written the file: what it holds now is no other program's doing.
    void noteOwnWrite(std::optional<FileIdentity> identity);

    const std::string &path() const { return path_; }
    // Activity was seen and the file is not yet quiet: a report may follow.
    bool isWaitingForQuiet() const { return quiet_.isActive(); }
    std::optional<FileIdentity> knownIdentity() const { return known_; }

signals:
    // Another program changed or replaced the file (or wrote it again after removing it).
    void changed();
    // Another program removed the file.
    void removed();

private:
    void noticeActivity();
    void lookAgain();
    void watchFileIfThere();

    QFileSystemWatcher *watcher_;
    QTimer quiet_;
    std::string path_;
    QString folder_;
    std::optional<FileIdentity> known_;
};

} // namespace grhw
