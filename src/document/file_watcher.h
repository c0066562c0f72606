#pragma once

// Watches one file for what other programs do to it: changed in place, replaced by renaming,
// removed, removed and written again. The folder watch (folder_watcher.h) watches the file's
// name in its folder, which sees a file put there by renaming arrive, and the file itself; once
// all is quiet, this one looks at the file and reports when it is not as this editor last saw
// it. The editor's own writes are told to it and not reported.

#include "document/folder_watcher.h"
#include "files/file_identity.h"

#include <QObject>

#include <optional>
#include <string>

namespace grhw {

class FileWatcher : public QObject
{
    Q_OBJECT

public:
    // How long the file must be quiet before a change is reported.
    static constexpr int kQuietMilliseconds = FolderWatcher::kQuietMilliseconds;

    explicit FileWatcher(QObject *parent = nullptr);

    // Watches `path`, which holds `identity` as this editor last read or wrote it (nothing
    // where no file is there). Watching another path forgets the first.
    void watch(const std::string &path, std::optional<FileIdentity> identity);
    void stop();

    // This editor has just written the file: what it holds now is no other program's doing.
    void noteOwnWrite(std::optional<FileIdentity> identity) { known_ = identity; }

    const std::string &path() const { return path_; }
    // Activity was seen and the file is not yet quiet: a report may follow.
    bool isWaitingForQuiet() const { return watcher_.isReportDue(); }
    std::optional<FileIdentity> knownIdentity() const { return known_; }

signals:
    // Another program changed or replaced the file (or wrote it again after removing it).
    void changed();
    // Another program removed the file.
    void removed();

private:
    void lookAgain();

    FolderWatcher watcher_;
    std::string path_;
    std::optional<FileIdentity> known_;
};

} // namespace grhw
