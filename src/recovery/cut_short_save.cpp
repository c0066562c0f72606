/*
 * Finds the backups that interrupted saves left in a folder, and puts the old content back or
 * drops the backup as the user answers. The search locks and parses each backup, removes those
 * with nothing to restore and returns the rest as pairs of paths. No lock is carried over to the
 * answer, so restoring and discarding each open and lock the backup afresh.
 */
#include "recovery/cut_short_save.h"

#include "files/absolute_path.h"
#include "files/level_file_storage.h"
#include "files/posix_file.h"
#include "files/save_backup_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <variant>

namespace grhw {
namespace {

// A backup opened and locked for this editor alone, or nothing where another holds it.
struct LockedBackup
{
    FileDescriptor fd;
    SaveBackupState state = SaveBackupState::Foreign;
    SaveBackupContent content;
};

[[nodiscard]] std::variant<LockedBackup, FileError> lockBackup(const std::string &path)
{
    LockedBackup backup;
    // O_NOFOLLOW refuses a symbolic link under the backup's name, and O_NONBLOCK keeps the open
    // from hanging on a FIFO.
    backup.fd =
        FileDescriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!backup.fd.isOpen()) {
        return lastSystemError();
    }
    if (!tryLockFile(backup.fd.get())) {
        return FileError{"another editor is using it"};
    }
    std::string bytes;
    if (std::optional<FileError> error = readWhole(backup.fd.get(), bytes)) {
        return std::move(*error);
    }
    backup.state = parseSaveBackup(bytes, backup.content);
    // The open descriptor goes out with the content, so the file stays open while the caller acts
    // on it.
    return backup;
}

} // namespace

std::string cutShortSaveQuestion(const std::string &path)
{
    std::string question(kCutShortSaveQuestion);
    // Only the first PATH is replaced, so a path that itself contains PATH goes in unchanged.
    question.replace(question.find("PATH"), 4, path);
    return question;
}

std::vector<CutShortSave> findCutShortSaves(const std::string &folder)
{
    struct Found
    {
        CutShortSave save;
        struct timespec time;
    };
    std::vector<Found> found;
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return {};
    }
    while (const dirent *item = ::readdir(listing)) {
        if (!kSaveBackupName.matches(item->d_name)) {
            continue;
        }
        const std::string path = (std::filesystem::path(folder) / item->d_name).string();
        std::variant<LockedBackup, FileError> locked = lockBackup(path);
        LockedBackup *backup = std::get_if<LockedBackup>(&locked);
        if (backup == nullptr || backup->state == SaveBackupState::Foreign) {
            // A backup that cannot be opened, locked or read, or is foreign, stays where it is and
            // is not reported.
            continue;
        }
        // Neither of these asks a question: a backup that stays is looked at again next time.
        if (backup->state == SaveBackupState::CutShort) {
            (void)removeSaveBackupFile(path);
            continue;
        }
        const FileBytes now = readFileBytes(backup->content.filePath);
        // A file that cannot be read does not count as unchanged: its backup is kept and offered.
        if (!now.error && now.bytes == backup->content.oldBytes) {
            (void)removeSaveBackupFile(path);
            continue;
        }
        struct stat node
        {
        };
        ::fstat(backup->fd.get(), &node);
        found.push_back({{path, backup->content.filePath}, node.st_mtim});
    }
    ::closedir(listing);
    // Seconds are compared first, then nanoseconds: (5, 20) comes before (5, 10), and both before
    // (4, 900).
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::pair(a.time.tv_sec, a.time.tv_nsec) > std::pair(b.time.tv_sec, b.time.tv_nsec);
    });
    std::vector<CutShortSave> saves;
    saves.reserve(found.size());
    for (Found &item : found) {
        saves.push_back(std::move(item.save));
    }
    return saves;
}

std::optional<FileError> restoreCutShortSave(const CutShortSave &save)
{
    std::variant<LockedBackup, FileError> locked = lockBackup(save.backupPath);
    if (FileError *error = std::get_if<FileError>(&locked)) {
        return std::move(*error);
    }
    const LockedBackup &backup = std::get<LockedBackup>(locked);
    // The backup may have changed since it was found, so its state and the path it names are
    // checked again before anything is written.
    if (backup.state != SaveBackupState::Complete || backup.content.filePath != save.filePath) {
        return FileError{"the backup of the file's old content cannot be read"};
    }
    if (std::optional<FileError> error =
            saveFileBytes(save.filePath, backup.content.oldBytes, folderOf(save.backupPath))) {
        // A failed write returns before the removal, so the old content is still in the backup for
        // another try.
        return error;
    }
    return removeSaveBackupFile(save.backupPath);
}

std::optional<FileError> discardCutShortSave(const CutShortSave &save)
{
    // The lock keeps a backup in use by another editor from being removed; its state does not
    // matter here.
    std::variant<LockedBackup, FileError> locked = lockBackup(save.backupPath);
    if (FileError *error = std::get_if<FileError>(&locked)) {
        return std::move(*error);
    }
    return removeSaveBackupFile(save.backupPath);
}

} // namespace grhw
