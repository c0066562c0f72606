#pragma once

// A file overwritten in place is, until the last byte is written and synced, neither the old
// level nor the new one. Its old content is kept in the recovery folder meanwhile, so that an
// editor that died in between can put it back at the next start.

#include "files/level_file_storage.h" // FileError
#include "files/posix_file.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace grhw {

// The question the editor asks at start for each save cut short; PATH is replaced by the file's
// path (cutShortSaveQuestion does it).
inline constexpr std::string_view kCutShortSaveQuestion =
    "A save to \"PATH\" was cut short, and the file may hold part of the new level. Put the file "
    "back as it was before that save?";
std::string cutShortSaveQuestion(const std::string &path);

// The old content of one file being overwritten, kept (and locked, so no other editor takes it
// for a save cut short) until remove().
class SaveBackup
{
public:
    // Reads the whole of `file` (open for reading and writing, at `filePath`) into a new backup
    // file in `folder`, synced, its name too, before anything in `file` changes.
    static std::variant<SaveBackup, FileError> make(const std::string &folder,
                                                    const std::string &filePath, int file);

    // Writes the old content back into `file`: its bytes, its size, synced.
    std::optional<FileError> putBack(int file) const;

    // The overwrite is complete: the backup goes, and with it the question at the next start.
    std::optional<FileError> remove();

    const std::string &path() const { return path_; }

private:
    SaveBackup(std::string folder, std::string path, FileDescriptor fd, std::string oldBytes);

    std::string folder_;
    std::string path_;
    FileDescriptor fd_;
    std::string oldBytes_;
};

struct CutShortSave
{
    std::string backupPath;
    std::string filePath; // the file that was being overwritten
};

// The saves cut short in `folder`, newest first: those whose backup no living editor holds and
// whose file differs from its backup. A backup that was itself cut short (the save died before
// it touched the file) and one whose file holds its old bytes already are removed on the way.
std::vector<CutShortSave> findCutShortSaves(const std::string &folder);

// Puts the file back as it was before the save, as safely as any save writes it (a backup of its
// present content included, where it is written in place), then removes the backup.
std::optional<FileError> restoreCutShortSave(const CutShortSave &save);

// Leaves the file as it is and removes the backup.
std::optional<FileError> discardCutShortSave(const CutShortSave &save);

} // namespace grhw
