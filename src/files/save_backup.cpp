/*
 * Keeps a copy of a file's old bytes on disk while the file is overwritten, so that a save cut
 * short can be undone later, even by another run of the editor. SaveBackup::make() writes and
 * syncs the copy before it returns; putBack() undoes a failed overwrite and remove() ends the
 * backup's life. The lock on the backup's descriptor marks it as in use and goes when its process
 * dies. findCutShortSaves() therefore looks at the backups it can lock, and restoreCutShortSave()
 * or discardCutShortSave() settles each one it lists.
 */
#include "files/save_backup.h"

#include "files/absolute_path.h"
#include "files/recovery_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

namespace grhw {
namespace {

namespace fs = std::filesystem;

// A backup file: this header, the file's path and its old bytes, each after its length.
//   grhw-editor save backup 1\n
//   <path length>\n<path>\n
//   <size>\n<old bytes>
constexpr std::string_view kHeader = "grhw-editor save backup 1\n";
constexpr std::string_view kNamePrefix = "save-";
constexpr std::string_view kNameSuffix = ".backup";
// make() builds names from these three constants and isBackupName() recognises them by the same
// ones, so a change here leaves backups under the old names unnoticed.
constexpr std::size_t kNameLetters = 10;

std::string backupFileBytes(const std::string &filePath, std::string_view oldBytes)
{
    std::string bytes(kHeader);
    bytes += std::to_string(filePath.size()) + "\n" + filePath + "\n";
    bytes += std::to_string(oldBytes.size()) + "\n";
    bytes += oldBytes;
    return bytes;
}

// Reads a length and its line end at `at` in `bytes`, moving `at` past them.
std::optional<std::size_t> readLength(std::string_view bytes, std::size_t &at)
{
    const std::size_t end = bytes.find('\n', at);
    // An empty line is no length, and a number without its line end may have lost digits.
    if (end == std::string_view::npos || end == at) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const auto [stop, error] = std::from_chars(bytes.data() + at, bytes.data() + end, length);
    // The digits must fill the whole line: "12x" stops early, "-1" does not parse as unsigned, and
    // a number too large for size_t is an error. In each case `at` stays where it was.
    if (error != std::errc{} || stop != bytes.data() + end) {
        return std::nullopt;
    }
    at = end + 1;
    return length;
}

struct BackupContent
{
    std::string filePath;
    std::string oldBytes;
};

enum class BackupState
{
    Complete,
    CutShort, // the editor's own kind, ended before all of it was written
    Foreign,  // not a backup this editor reads
};

// Sorts a backup's bytes into the three states, filling `content` completely only for Complete.
// With path "/a" and old bytes "xyz", the 26-byte header is followed by "2\n/a\n3\nxyz": the path
// starts at 28, the second length at 31 and the old bytes at 33, and the size must match the end
// at 36 exactly.
BackupState parseBackup(std::string_view bytes, BackupContent &content)
{
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        // A file that ends inside the header, even an empty one, is a beginning of the header and
        // counts as cut short.
        return kHeader.starts_with(bytes) ? BackupState::CutShort : BackupState::Foreign;
    }
    std::size_t at = kHeader.size();
    const std::optional<std::size_t> pathLength = readLength(bytes, at);
    // Using >= keeps one byte for the line end, so the read of bytes[at] after the path stays
    // inside the text.
    if (!pathLength || *pathLength >= bytes.size() - at) { // no room for the path and its line end
        return BackupState::CutShort;
    }
    content.filePath = std::string(bytes.substr(at, *pathLength));
    at += *pathLength;
    if (bytes[at++] != '\n') {
        return BackupState::Foreign;
    }
    const std::optional<std::size_t> size = readLength(bytes, at);
    if (!size || bytes.size() - at < *size) {
        return BackupState::CutShort;
    }
    // Bytes past the stated size cannot come from a write that stopped early.
    if (bytes.size() - at > *size) {
        return BackupState::Foreign;
    }
    content.oldBytes = std::string(bytes.substr(at));
    return BackupState::Complete;
}

bool isBackupName(std::string_view name)
{
    // 5 + 10 + 7 = 22 characters. The ten in the middle are not checked; parseBackup() judges the
    // content.
    return name.size() == kNamePrefix.size() + kNameLetters + kNameSuffix.size() &&
           name.starts_with(kNamePrefix) && name.ends_with(kNameSuffix);
}

std::string folderOf(const std::string &path)
{
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, which could not be opened as a folder, so it becomes
    // ".".
    return parent.empty() ? "." : parent.string();
}

// A backup opened and locked for this editor alone, or nothing where another holds it.
struct LockedBackup
{
    FileDescriptor fd;
    BackupState state = BackupState::Foreign;
    BackupContent content;
};

std::variant<LockedBackup, FileError> lockBackup(const std::string &path)
{
    LockedBackup backup;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting if the name
    // belongs to a FIFO.
    backup.fd = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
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
    // Parsed only once the lock is held, so a backup still being written under its maker's lock is
    // not mistaken for one cut short. The lock lasts as long as the returned object.
    backup.state = parseBackup(bytes, backup.content);
    return backup;
}

std::optional<FileError> removeBackupFile(const std::string &path)
{
    // A name that is already gone counts as removed, and the folder is synced all the same.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return lastSystemError();
    }
    // Unsynced, the name could come back after a power cut and ask about a save that was done.
    return syncFolder(folderOf(path));
}

} // namespace

std::string cutShortSaveQuestion(const std::string &path)
{
    std::string question(kCutShortSaveQuestion);
    // The question must contain "PATH", as replace() throws when find() gives npos. Only the first
    // one is replaced, so a path that itself contains "PATH" is left whole.
    question.replace(question.find("PATH"), 4, path);
    return question;
}

SaveBackup::SaveBackup(std::string folder, std::string path, FileDescriptor fd,
                       std::string oldBytes)
    : folder_(std::move(folder)), path_(std::move(path)), fd_(std::move(fd)),
      oldBytes_(std::move(oldBytes))
{
}

// `file` must be readable and still hold the old content. The order matters: the caller gets a
// SaveBackup only after the copy and its name are both synced, so overwriting may begin once this
// succeeds.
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
    std::string path;
    FileDescriptor fd;
    // Only a name already taken leads to another try; other failures return at once.
    for (int attempt = 0; attempt < 100 && !fd.isOpen(); ++attempt) {
        path = (fs::path(folder) / (std::string(kNamePrefix) + randomLetters(kNameLetters) +
                                    std::string(kNameSuffix)))
                   .string();
        fd = FileDescriptor(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.isOpen() && errno != EEXIST) {
            return lastSystemError();
        }
    }
    if (!fd.isOpen()) {
        return systemError(EEXIST);
    }
    // Locked before a byte is in it, so no other editor's look into the folder takes it for the
    // backup of a save that died.
    tryLockFile(fd.get());
    std::optional<FileError> error =
        writeAll(fd.get(), backupFileBytes(absolutePath(filePath), oldBytes));
    if (!error) {
        error = syncFile(fd.get());
    }
    if (!error) {
        // Syncing the file does not make its new name last, so the folder is synced as well.
        error = syncFolder(folder);
    }
    if (error) {
        ::unlink(path.c_str());
        return std::move(*error);
    }
    return SaveBackup(folder, std::move(path), std::move(fd), std::move(oldBytes));
}

std::optional<FileError> SaveBackup::putBack(int file) const
{
    // The old bytes go in first and the length is cut after: with 3 old bytes over 5 new ones, the
    // write replaces the first three and ftruncate drops the last two. If the old content was
    // longer, the write itself extends the file.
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
    std::optional<FileError> error = removeBackupFile(path_);
    // The lock is let go only after the name is removed; the other way round, findCutShortSaves()
    // in another editor could take the backup for one left by a dead save. The descriptor is
    // closed even when the removal failed.
    fd_ = FileDescriptor();
    return error;
}

// Lists the saves that were begun and neither finished nor undone, clearing away backups that have
// nothing to offer. Each lock is dropped at the end of its turn in the loop, so the results are
// not reserved for this editor.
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
        if (!isBackupName(item->d_name)) {
            continue;
        }
        const std::string path = (fs::path(folder) / item->d_name).string();
        std::variant<LockedBackup, FileError> locked = lockBackup(path);
        LockedBackup *backup = std::get_if<LockedBackup>(&locked);
        // Backups that are locked, unreadable or of another format are left in place.
        if (backup == nullptr || backup->state == BackupState::Foreign) {
            continue;
        }
        // make() had not finished this one, so it never handed out a SaveBackup for it and there
        // is no complete old content to restore.
        if (backup->state == BackupState::CutShort) {
            removeBackupFile(path);
            continue;
        }
        const FileBytes now = readFileBytes(backup->content.filePath);
        // The file already holds its old content, so restoring would change nothing. If the file
        // cannot be read, the backup is kept and listed.
        if (!now.error && now.bytes == backup->content.oldBytes) {
            removeBackupFile(path);
            continue;
        }
        struct stat node
        {
        };
        ::fstat(backup->fd.get(), &node);
        found.push_back({{path, backup->content.filePath}, node.st_mtim});
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // Newest first, with nanoseconds deciding within one second: (100, 5) comes before (100,
        // 2), and that before (99, 9).
        return std::pair(a.time.tv_sec, a.time.tv_nsec) > std::pair(b.time.tv_sec, b.time.tv_nsec);
    });
    std::vector<CutShortSave> saves;
    saves.reserve(found.size());
    for (Found &item : found) {
        saves.push_back(std::move(item.save));
    }
    return saves;
}

// Locks and parses the backup again, because another editor may have used or removed it since it
// was listed.
std::optional<FileError> restoreCutShortSave(const CutShortSave &save)
{
    std::variant<LockedBackup, FileError> locked = lockBackup(save.backupPath);
    if (FileError *error = std::get_if<FileError>(&locked)) {
        return std::move(*error);
    }
    const LockedBackup &backup = std::get<LockedBackup>(locked);
    // The path is compared too, so the bytes cannot go to a file other than the one in `save`.
    if (backup.state != BackupState::Complete || backup.content.filePath != save.filePath) {
        return FileError{"the backup of the file's old content cannot be read"};
    }
    // The backup is removed only after this succeeds; on an error it stays and the restore can be
    // tried again.
    if (std::optional<FileError> error =
            saveFileBytes(save.filePath, backup.content.oldBytes, folderOf(save.backupPath))) {
        return error;
    }
    return removeBackupFile(save.backupPath);
}

std::optional<FileError> discardCutShortSave(const CutShortSave &save)
{
    // Taking the lock first keeps a backup that another editor is using from being removed. The
    // content is not checked, as it is being given up.
    std::variant<LockedBackup, FileError> locked = lockBackup(save.backupPath);
    if (FileError *error = std::get_if<FileError>(&locked)) {
        return std::move(*error);
    }
    return removeBackupFile(save.backupPath);
}

} // namespace grhw
