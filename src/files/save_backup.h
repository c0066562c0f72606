#pragma once

// A file overwritten in place is, until the last byte is written and synced, neither the old
// level nor the new one. Its old content is kept in the recovery folder meanwhile, so that an
// editor that died in between can put it back at the next start (recovery/cut_short_save.h).

#include "files/file_error.h"
#include "files/posix_file.h"

#include <optional>
#include <string>
#include <variant>

namespace grhw {

// The old content of one file being overwritten, kept (and locked, so no other editor takes it
// for a save cut short) until remove().
class SaveBackup
{
public:
    // Reads the whole of `file` (open for reading and writing, at `filePath`) into a new backup
    // file in `folder`, synced, its name too, before anything in `file` changes.
    [[nodiscard]] static std::variant<SaveBackup, FileError>
    make(const std::string &folder, const std::string &filePath, int file);

    // Writes the old content back into `file`: its bytes, its size, synced.
    [[nodiscard]] std::optional<FileError> putBack(int file) const;

    // The overwrite is complete: the backup goes, and with it the question at the next start.
    [[nodiscard]] std::optional<FileError> remove();

    const std::string &path() const { return path_; }

private:
    SaveBackup(std::string path, FileDescriptor fd, std::string oldBytes);

    std::string path_;
    FileDescriptor fd_;
    std::string oldBytes_;
};

} // namespace grhw
