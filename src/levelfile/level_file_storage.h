#pragma once

// Whole files in and out, with the system's reason when that fails.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grhw {

struct FileError
{
    std::string reason; // the system's words, e.g. "No space left on device"
};

// Replaces the file at `path` with `bytes`. A regular file (or a path that does not exist yet)
// is written to a temporary file beside it and renamed over it only once every byte is on disk,
// so a failed save leaves the old file as it was; the new file keeps the old one's permissions,
// and a symbolic link is followed to its file and stays a link. Anything else that exists there
// (a device, a pipe) is written in place, since renaming over it would replace the node itself.
std::optional<FileError> saveFileBytes(const std::string &path, std::string_view bytes);

// No level file comes near this size; the limit keeps a device such as /dev/zero, chosen by
// mistake, from being read without end.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;

struct FileBytes
{
    std::string bytes;
    std::optional<FileError> error;
};

// The whole content of the file at `path`, or why it could not be read (a file larger than
// kMaxLevelFileBytes included).
FileBytes readFileBytes(const std::string &path);

} // namespace grhw
