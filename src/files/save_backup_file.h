#pragma once

// The file a save backup is kept in, as SaveBackup writes it and the offer of saves cut short
// (recovery/cut_short_save.h) reads it.

#include "files/file_error.h"
#include "files/locked_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace grhw {

inline constexpr FileNamePattern kSaveBackupName{"save-", 10, ".backup"};

// A backup's bytes: what `filePath` held before the save began.
std::string saveBackupBytes(const std::string &filePath, std::string_view oldBytes);

struct SaveBackupContent
{
    std::string filePath;
    std::string oldBytes;
};

enum class SaveBackupState
{
    Complete,
    CutShort, // the editor's own kind, ended before all of it was written
    Foreign,  // not a backup this editor reads
};

// What the backup `bytes` hold, into `content` where they are complete.
SaveBackupState parseSaveBackup(std::string_view bytes, SaveBackupContent &content);

// Removes the backup at `path` (gone already counts as removed) and syncs its folder: unsynced,
// the name could come back after a power cut and ask about a save that was done.
[[nodiscard]] std::optional<FileError> removeSaveBackupFile(const std::string &path);

} // namespace grhw
