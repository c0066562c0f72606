#pragma once

// The recovery files in the recovery folder and the locks that tell a living editor's from a
// dead one's. Each recovery file NAME.recovery has a lock file NAME.lock beside it; the editor
// whose file it is holds an flock on that lock file for as long as it runs, and the system
// frees the lock when the editor dies, however it dies.

#include "files/file_error.h"
#include "files/posix_file.h"
#include "recovery/recovery_file.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace grhw {

// One recovery file of this editor, locked: it is written whole each time (a temporary file,
// synced, renamed over it, the folder synced), so a kill leaves the old or the new one.
class RecoverySlot
{
public:
    // A new slot in `folder` (made, mode 0700, where missing), its lock taken, no file written yet.
    [[nodiscard]] static std::variant<RecoverySlot, FileError> create(const std::string &folder);

    RecoverySlot(RecoverySlot &&) noexcept = default;
    RecoverySlot &operator=(RecoverySlot &&) noexcept = default;
    // The lock goes; so does the lock file where no recovery file is left to guard.
    ~RecoverySlot();

    [[nodiscard]] std::optional<FileError> write(const RecoveredLevel &level);
    // The recovery file goes; the slot keeps its lock and may be written again.
    [[nodiscard]] std::optional<FileError> removeFile();

    const std::string &filePath() const { return filePath_; }

private:
    friend std::variant<RecoverySlot, FileError> takeOverRecoveryFile(const std::string &);
    RecoverySlot(std::string folder, std::string name, FileDescriptor lock);

    std::string folder_;
    std::string name_; // without its extension
    std::string filePath_;
    FileDescriptor lock_;
};

// A recovery file that no living editor holds.
struct FoundRecoveryFile
{
    std::string filePath;
    RecoveredLevel level;
};

// The recovery files in `folder` that no living editor holds, newest first (by when they were
// written), each read whole. Files this editor cannot read (another version, damaged) are left
// alone and not listed; lock files a dead editor left with no recovery file are removed.
std::vector<FoundRecoveryFile> findRecoveryFiles(const std::string &folder);

// Makes a found recovery file this editor's own: locked, to be written from now on. Refused
// where another editor took it meanwhile, or it is gone.
[[nodiscard]] std::variant<RecoverySlot, FileError>
takeOverRecoveryFile(const std::string &filePath);

// Deletes a found recovery file, unless another editor took it meanwhile.
[[nodiscard]] std::optional<FileError> discardRecoveryFile(const std::string &filePath);

// The question the editor asks at start for a found recovery file, its time in local time:
// `The editor ended without saving a level changed at 14:05 on 2026-12-26 (FILE, 12 entries).
// Restore it?`, "a new level" in place of FILE where it had none.
std::string recoveryQuestion(const RecoveredLevel &level);

} // namespace grhw
