#pragma once

// The saves that an editor's death cut short while they overwrote a file in place, found at the
// next start by the backups they left (files/save_backup.h), and what the user answers for each.

#include "files/file_error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

// The question the editor asks at start for each save cut short; PATH is replaced by the file's
// path (cutShortSaveQuestion does it).
inline constexpr std::string_view kCutShortSaveQuestion =
    "A save to \"PATH\" was cut short, and the file may hold part of the new level. Put the file "
    "back as it was before that save?";
std::string cutShortSaveQuestion(const std::string &path);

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
[[nodiscard]] std::optional<FileError> restoreCutShortSave(const CutShortSave &save);

// Leaves the file as it is and removes the backup.
[[nodiscard]] std::optional<FileError> discardCutShortSave(const CutShortSave &save);

} // namespace grhw
