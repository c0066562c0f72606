#include "files/save_backup_file.h"

#include "files/absolute_path.h"
#include "files/posix_file.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace grhw {
namespace {

// A backup file: this header, the file's path and its old bytes, each after its length.
//   grhw-editor save backup 1\n
//   <path length>\n<path>\n
//   <size>\n<old bytes>
constexpr std::string_view kHeader = "grhw-editor save backup 1\n";

// Reads a length and its line end at `at` in `bytes`, moving `at` past them.
std::optional<std::size_t> readLength(std::string_view bytes, std::size_t &at)
{
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos || end == at) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const auto [stop, error] = std::from_chars(bytes.data() + at, bytes.data() + end, length);
    if (error != std::errc{} || stop != bytes.data() + end) {
        return std::nullopt;
    }
    at = end + 1;
    return length;
}

} // namespace

std::string saveBackupBytes(const std::string &filePath, std::string_view oldBytes)
{
    std::string bytes(kHeader);
    bytes += std::to_string(filePath.size()) + "\n" + filePath + "\n";
    bytes += std::to_string(oldBytes.size()) + "\n";
    bytes += oldBytes;
    return bytes;
}

SaveBackupState parseSaveBackup(std::string_view bytes, SaveBackupContent &content)
{
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        return kHeader.starts_with(bytes) ? SaveBackupState::CutShort : SaveBackupState::Foreign;
    }
    std::size_t at = kHeader.size();
    const std::optional<std::size_t> pathLength = readLength(bytes, at);
    if (!pathLength || *pathLength >= bytes.size() - at) { // no room for the path and its line end
        return SaveBackupState::CutShort;
    }
    content.filePath = std::string(bytes.substr(at, *pathLength));
    at += *pathLength;
    if (bytes[at++] != '\n') {
        return SaveBackupState::Foreign;
    }
    const std::optional<std::size_t> size = readLength(bytes, at);
    if (!size || bytes.size() - at < *size) {
        return SaveBackupState::CutShort;
    }
    if (bytes.size() - at > *size) {
        return SaveBackupState::Foreign;
    }
    content.oldBytes = std::string(bytes.substr(at));
    return SaveBackupState::Complete;
}

std::optional<FileError> removeSaveBackupFile(const std::string &path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return lastSystemError();
    }
    return syncFolder(folderOf(path));
}

} // namespace grhw
