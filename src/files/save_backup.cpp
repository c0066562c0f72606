#include "files/save_backup.h"

#include "files/absolute_path.h"
#include "files/locked_file.h"
#include "files/recovery_folder.h"
#include "files/save_backup_file.h"

#include <unistd.h>

#include <utility>

namespace grhw {

SaveBackup::SaveBackup(std::string path, FileDescriptor fd, std::string oldBytes)
    : path_(std::move(path)), fd_(std::move(fd)), oldBytes_(std::move(oldBytes))
{
}

std::variant<SaveBackup, FileError> SaveBackup::make(const std::string &folder,
                                                     const std::string &filePath, int file)
{
    std::string oldBytes;
    if (std::optional<FileError> error = readWhole(file, oldBytes)) {
        return std::move(*error);
    }
    if (std::optional<FileError> error = makeRecoveryFolder(folder)) {
        return std::move(*error);
    }
    // Locked before a byte is in it, so no other editor's look into the folder takes it for the
    // backup of a save that died.
    std::variant<LockedFile, FileError> created = createLockedFile(folder, kSaveBackupName);
    if (FileError *error = std::get_if<FileError>(&created)) {
        return std::move(*error);
    }
    LockedFile &backup = std::get<LockedFile>(created);
    std::optional<FileError> error =
        writeAll(backup.fd.get(), saveBackupBytes(absolutePath(filePath), oldBytes));
    if (!error) {
        error = syncFile(backup.fd.get());
    }
    if (!error) {
        error = syncFolder(folder);
    }
    if (error) {
        ::unlink(backup.path.c_str());
        return std::move(*error);
    }
    return SaveBackup(std::move(backup.path), std::move(backup.fd), std::move(oldBytes));
}

std::optional<FileError> SaveBackup::putBack(int file) const
{
    std::optional<FileError> error = writeAllAt(file, oldBytes_, 0);
    if (!error && ::ftruncate(file, static_cast<off_t>(oldBytes_.size())) != 0) {
        error = lastSystemError();
    }
    if (!error) {
        error = syncFile(file);
    }
    return error;
}

std::optional<FileError> SaveBackup::remove()
{
    std::optional<FileError> error = removeSaveBackupFile(path_);
    fd_ = FileDescriptor();
    return error;
}

} // namespace grhw
