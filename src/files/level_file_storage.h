#pragma once

// Whole files in and out, with the system's reason when that fails.

#include "files/file_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grhw {

// Replaces the file at `path` with `bytes`, or creates it; a symbolic link is followed to its
// file and stays a link. Only a regular file is replaced: anything else there (a folder, a pipe,
// a device) is refused before it is opened for writing. The new content goes to a temporary file
// beside the target (a short name of its own, locked while in use; those that killed saves left
// behind go at the next save into the folder) and is renamed over it only once every byte is
// synced to disk, so a failed save leaves the old file as it was.
//
// Where the renamed file could not keep the old one's owner, group, mode and extended attributes
// (ACLs among them), where the old file has more than one name, where its folder takes no new
// file from this user, or where the rename is refused (a bind-mounted file), the old file is
// overwritten in place instead: its old content is first kept in a synced backup in
// `backupFolder` (the recovery folder unless told otherwise) until the new content is complete
// and synced, so that an editor killed meanwhile can put it back (save_backup.h), and its new
// size is reserved, so that a full disk or a size limit still changes nothing.
[[nodiscard]] std::optional<FileError> saveFileBytes(const std::string &path,
                                                     std::string_view bytes);
[[nodiscard]] std::optional<FileError>
saveFileBytes(const std::string &path, std::string_view bytes, const std::string &backupFolder);

// No level file comes near this size; the limit keeps a device such as /dev/zero, chosen by
// mistake, from being read without end.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{1024} * 1024;
// Why a larger content is refused, in the words of the message that names it.
inline constexpr std::string_view kFileTooLargeReason =
    "it is larger than 1 MiB, far more than any level file holds";

struct [[nodiscard]] FileBytes
{
    std::string bytes;
    std::optional<FileError> error;
};

// The whole content of the regular file at `path`, or why it could not be read (anything but a
// regular file, and a file larger than kMaxLevelFileBytes, included). It never waits: a named
// pipe is refused, not opened for reading.
FileBytes readFileBytes(const std::string &path);

// Everything the open file `fd` gives until its end (standard input, say, a pipe or a file), or
// why it could not be read, a file larger than kMaxLevelFileBytes included. `expectedSize` is
// the room to begin with.
FileBytes readAllBytes(int fd, std::size_t expectedSize = 0);

} // namespace grhw
