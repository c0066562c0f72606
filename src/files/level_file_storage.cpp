#include "files/level_file_storage.h"

#include "files/absolute_path.h"
#include "files/locked_file.h"
#include "files/posix_file.h"
#include "files/recovery_folder.h"
#include "files/save_backup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace grhw {
namespace {

namespace fs = std::filesystem;

constexpr const char *kNotARegularFile = "it is not a regular file";
// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMaxSymbolicLinks = 40;

// A folder is named as the system names it; anything else that is not a regular file (a pipe, a
// socket, a device) is refused before it is opened for writing, since none of them keeps a level.
[[nodiscard]] std::optional<FileError> refusalOfKind(const struct stat &node)
{
    if (S_ISDIR(node.st_mode)) {
        return systemError(EISDIR);
    }
    if (!S_ISREG(node.st_mode)) {
        return FileError{kNotARegularFile};
    }
    return std::nullopt;
}

// Where a save to `path` writes: the path itself, or the file at the end of its symbolic links,
// which stay links. `node` is that file's status, or empty where nothing exists yet.
struct SaveTarget
{
    fs::path path;
    std::optional<struct stat> node;
};

[[nodiscard]] std::variant<SaveTarget, FileError> resolveSaveTarget(const fs::path &path)
{
    fs::path current = path;
    for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
        struct stat node
        {
        };
        if (::lstat(current.c_str(), &node) != 0) {
            if (errno == ENOENT) {
                return SaveTarget{current, std::nullopt}; // a missing folder shows when writing
            }
            return lastSystemError();
        }
        if (!S_ISLNK(node.st_mode)) {
            return SaveTarget{current, node};
        }
        std::vector<char> target(static_cast<std::size_t>(node.st_size) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return lastSystemError();
        }
        const fs::path linked(std::string(target.data(), static_cast<std::size_t>(length)));
        current = linked.is_absolute() ? linked : fs::path(folderOf(current)) / linked;
    }
    return systemError(ELOOP);
}

// The editor's temporary files: short names of their own, whatever the target's name (a name as
// long as the file system takes still saves by renaming), which a later save recognises.
constexpr FileNamePattern kTemporaryName{".grhw-save-", 8, ""};

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the temporary file could not be made: where the user may not make a file in the folder,
// the old file is written in place instead; any other failure (too many open files, a full
// disk) fails the save.
bool folderTakesNoNewFile(int number)
{
    return number == EACCES || number == EPERM;
}

enum class RenameOutcome
{
    Renamed,
    Failed,      // the target is untouched, and `error` says why
    WriteInPlace // a renamed file would not be the old one: its mode cannot be the old one's,
                 // or the file system refuses the rename (a bind-mounted file)
};

struct [[nodiscard]] CommitResult
{
    RenameOutcome outcome;
    std::optional<FileError> error;
};

// Writes `bytes` to the open temporary file `name`, gives it `mode` (after the write, which
// clears set-ID bits) and renames it over `target`; on any failure the temporary file is removed
// and `target` is untouched.
CommitResult commitTemporaryFile(FileDescriptor &fd, const std::string &name,
                                 const fs::path &target, std::string_view bytes,
                                 std::optional<mode_t> mode)
{
    std::optional<FileError> error = writeAll(fd.get(), bytes);
    if (!error && mode) {
        struct stat node
        {
        };
        if (::fchmod(fd.get(), *mode) != 0 || ::fstat(fd.get(), &node) != 0) {
            error = lastSystemError();
        } else if ((node.st_mode & 07777) != *mode) {
            ::unlink(name.c_str()); // a set-group-ID bit of a group the user is not in
            return {RenameOutcome::WriteInPlace, std::nullopt};
        }
    }
    if (!error) {
        error = syncFile(fd.get());
    }
    if (!error && ::rename(name.c_str(), target.c_str()) != 0) {
        const int number = errno;
        ::unlink(name.c_str());
        if (number == EBUSY || number == EXDEV) {
            return {RenameOutcome::WriteInPlace, std::nullopt};
        }
        return {RenameOutcome::Failed, systemError(number)};
    }
    if (error) {
        ::unlink(name.c_str());
        return {RenameOutcome::Failed, std::move(error)};
    }
    // The rename is done: the file holds the new level. A folder the user may write but not open
    // (mode 0300) keeps its sync from happening, which makes the save no less done.
    (void)syncFolder(folderOf(target));
    fd = FileDescriptor(); // its lock held until the rename: no clean-up takes it for stale
    return {RenameOutcome::Renamed, std::nullopt};
}

[[nodiscard]] std::optional<FileError> saveNewFile(const fs::path &target, std::string_view bytes)
{
    // The mode a new file gets from the user's umask and the folder's default ACL.
    std::variant<LockedFile, FileError> created =
        createLockedFile(folderOf(target), kTemporaryName, 0666);
    if (FileError *error = std::get_if<FileError>(&created)) {
        return std::move(*error);
    }
    LockedFile &temporary = std::get<LockedFile>(created);
    CommitResult result =
        commitTemporaryFile(temporary.fd, temporary.path, target, bytes, std::nullopt);
    if (result.outcome == RenameOutcome::WriteInPlace) {
        return systemError(EBUSY); // nothing was there to write in place
    }
    return std::move(result.error);
}

// Room for the extended attributes a file usually has (an ACL, a security label) without asking
// the system for their size first.
constexpr std::size_t kUsualAttributeBytes = 1024;

// Calls `get(buffer, size)`, a list or get call of the extended attributes, into `bytes`: first
// into a buffer of the usual size, then, where that is too small, into one of the size the system
// reports. The length got, or -1 with errno set (also when the attributes grew in between).
template <typename Get> ssize_t getAttributeBytes(std::vector<char> &bytes, Get get)
{
    bytes.resize(kUsualAttributeBytes);
    ssize_t got = get(bytes.data(), bytes.size());
    if (got >= 0 || errno != ERANGE) {
        return got;
    }
    const ssize_t size = get(nullptr, 0);
    if (size < 0) {
        return size;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return get(bytes.data(), bytes.size());
}

// The names of the file's extended attributes: an empty list on a file system without them, no
// list where they cannot be read.
std::optional<std::vector<std::string>> attributeNames(int fd)
{
    std::vector<char> list;
    const ssize_t listed = getAttributeBytes(
        list, [fd](char *buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    if (listed < 0) {
        if (errno == ENOTSUP) {
            return std::vector<std::string>{};
        }
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
        names.emplace_back(list.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}

// Gives `to` exactly the extended attributes of `from`: POSIX ACLs and SELinux labels among them,
// and none of those that a new file takes from its folder (a default ACL) unless `from` has them
// too. False where one cannot be read, set or removed.
bool copyExtendedAttributes(int from, int to)
{
    const std::optional<std::vector<std::string>> names = attributeNames(from);
    const std::optional<std::vector<std::string>> inherited = attributeNames(to);
    if (!names || !inherited) {
        return false;
    }
    for (const std::string &name : *inherited) {
        if (std::find(names->begin(), names->end(), name) == names->end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    std::vector<char> value;
    for (const std::string &name : *names) {
        const ssize_t read =
            getAttributeBytes(value, [from, &name](char *buffer, std::size_t size) {
                return ::fgetxattr(from, name.c_str(), buffer, size);
            });
        if (read < 0 ||
            ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(read), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Gives the temporary file the old file's owner, group and extended attributes (its mode comes
// after the write, which would clear set-ID bits); false where the saving user may not, and a
// file renamed over the old one would change what it is.
bool takeOverIdentity(int old, const struct stat &oldNode, int temporary)
{
    struct stat created
    {
    };
    if (::fstat(temporary, &created) != 0) {
        return false;
    }
    // A user saving a file of their own, the usual case, needs no change of owner.
    const bool sameOwner = created.st_uid == oldNode.st_uid && created.st_gid == oldNode.st_gid;
    if ((!sameOwner && ::fchown(temporary, oldNode.st_uid, oldNode.st_gid) != 0) ||
        !copyExtendedAttributes(old, temporary)) {
        return false;
    }
    struct stat node
    {
    };
    return ::fstat(temporary, &node) == 0 && node.st_uid == oldNode.st_uid &&
           node.st_gid == oldNode.st_gid;
}

// Overwrites the old file through `fd` (open for reading and writing), its old content kept in
// `backupFolder` until the new one is complete and synced, so that an editor killed meanwhile
// can put it back. The new size is reserved first without changing the file's size, so a full
// disk or a size limit refuses the save before a byte of the old level changes; a write that
// fails even so puts the old content back.
[[nodiscard]] std::optional<FileError> writeInPlace(FileDescriptor &fd, const fs::path &target,
                                                    const struct stat &node, std::string_view bytes,
                                                    const std::string &backupFolder)
{
    if ((::fcntl(fd.get(), F_GETFL) & O_ACCMODE) != O_RDWR) {
        return systemError(EACCES); // its old content cannot be read to keep it
    }
    std::variant<SaveBackup, FileError> made = SaveBackup::make(backupFolder, target, fd.get());
    if (const FileError *error = std::get_if<FileError>(&made)) {
        return FileError{"its old content could not be kept in \"" + backupFolder +
                             "\" first: " + error->reason,
                         error->number};
    }
    SaveBackup &backup = std::get<SaveBackup>(made);

    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        const FileError error = lastSystemError();
        // The file is untouched: a backup that stays holds what the file holds, and the next
        // start removes it without a question.
        (void)backup.remove();
        return error;
    }
    std::optional<FileError> error = writeAllAt(fd.get(), bytes, 0);
    if (!error && ::ftruncate(fd.get(), size) != 0) {
        error = lastSystemError();
    }
    if (!error) {
        // The write took away set-ID bits; their owner may have them back.
        struct stat written
        {
        };
        if (::fstat(fd.get(), &written) == 0 && written.st_mode != node.st_mode) {
            ::fchmod(fd.get(), node.st_mode & 07777);
        }
        error = syncFile(fd.get());
    }
    if (error) {
        // Where even that fails, the backup stays for the question at the next start.
        if (!backup.putBack(fd.get()).has_value()) {
            (void)backup.remove(); // as above: the file holds its old content again
        }
        return error;
    }
    // The level is saved: a backup that cannot go is asked about at the next start, where
    // Discard removes it, and fails no save that is done.
    (void)backup.remove();
    return fd.close();
}

// The old file, open for writing, or -1 with errno set. Reading too where the mode allows, which
// writing it in place needs to keep its old content.
int openToChange(const fs::path &target)
{
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.c_str(), flags | O_RDWR);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    return ::open(target.c_str(), flags | O_WRONLY);
}

// Opens the regular file at `target` to change it, as long as it is still the file `expected`
// describes; its status goes to `node`.
[[nodiscard]] std::optional<FileError> openExpectedFile(const fs::path &target,
                                                        const struct stat &expected,
                                                        FileDescriptor &fd, struct stat &node)
{
    // Opening for writing checks that the user may change the file, as writing in place will.
    fd = FileDescriptor(openToChange(target));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    if (::fstat(fd.get(), &node) != 0) {
        return lastSystemError();
    }
    if (std::optional<FileError> refusal = refusalOfKind(node)) {
        return refusal;
    }
    if (!sameFile(node, expected)) {
        return systemError(EAGAIN); // replaced by another program while being looked at
    }
    return std::nullopt;
}

[[nodiscard]] std::optional<FileError> replaceFile(const fs::path &target,
                                                   const struct stat &expected,
                                                   std::string_view bytes,
                                                   const std::string &backupFolder)
{
    FileDescriptor old;
    struct stat node
    {
    };
    if (std::optional<FileError> error = openExpectedFile(target, expected, old, node)) {
        return error;
    }
    // A second name would keep the old level after a rename.
    if (node.st_nlink == 1) {
        std::variant<LockedFile, FileError> created =
            createLockedFile(folderOf(target), kTemporaryName, 0600);
        LockedFile *temporary = std::get_if<LockedFile>(&created);
        if (temporary == nullptr) {
            FileError &error = std::get<FileError>(created);
            if (!folderTakesNoNewFile(error.number)) {
                return std::move(error);
            }
        } else if (!takeOverIdentity(old.get(), node, temporary->fd.get())) {
            ::unlink(temporary->path.c_str()); // the new file cannot be what the old one is
        } else {
            // Closed before the rename: an old file still open when it loses its name stays on
            // disk, as an orphan the file system records, until it is closed.
            if (std::optional<FileError> error = old.close()) {
                ::unlink(temporary->path.c_str());
                return error;
            }
            CommitResult result = commitTemporaryFile(temporary->fd, temporary->path, target, bytes,
                                                      node.st_mode & 07777);
            if (result.outcome != RenameOutcome::WriteInPlace) {
                return std::move(result.error);
            }
            if (std::optional<FileError> error = openExpectedFile(target, expected, old, node)) {
                return error;
            }
        }
    }
    return writeInPlace(old, target, node, bytes, backupFolder);
}

// A write past the process's file size limit raises SIGXFSZ, which ends a program that neither
// ignores nor handles it, unsaved level and all; such a save is refused before it starts. Where
// the signal is ignored or handled, the write itself fails with EFBIG and the save with it.
[[nodiscard]] std::optional<FileError> checkFileSizeLimit(std::size_t size)
{
    struct sigaction action
    {
    };
    const bool signalEndsTheProgram = ::sigaction(SIGXFSZ, nullptr, &action) == 0 &&
                                      (action.sa_flags & SA_SIGINFO) == 0 &&
                                      action.sa_handler == SIG_DFL;
    rlimit limit{};
    if (signalEndsTheProgram && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        return systemError(EFBIG);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileError> saveFileBytes(const std::string &path, std::string_view bytes)
{
    return saveFileBytes(path, bytes, recoveryFolderPath());
}

std::optional<FileError> saveFileBytes(const std::string &path, std::string_view bytes,
                                       const std::string &backupFolder)
{
    std::variant<SaveTarget, FileError> resolved = resolveSaveTarget(path);
    if (FileError *error = std::get_if<FileError>(&resolved)) {
        return std::move(*error);
    }
    const SaveTarget &target = std::get<SaveTarget>(resolved);
    if (target.node) {
        if (std::optional<FileError> refusal = refusalOfKind(*target.node)) {
            return refusal;
        }
    }
    if (std::optional<FileError> refusal = checkFileSizeLimit(bytes.size())) {
        return refusal;
    }
    // The temporary files of saves killed before their rename.
    removeUnheldFiles(folderOf(target.path), kTemporaryName);
    if (!target.node) {
        return saveNewFile(target.path, bytes);
    }
    return replaceFile(target.path, *target.node, bytes, backupFolder);
}

FileBytes readFileBytes(const std::string &path)
{
    // A device is not even opened: opening some of them does something.
    struct stat node
    {
    };
    if (::stat(path.c_str(), &node) != 0) {
        return {{}, lastSystemError()};
    }
    if (std::optional<FileError> refusal = refusalOfKind(node)) {
        return {{}, std::move(refusal)};
    }
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return {{}, lastSystemError()};
    }
    // What was opened may have replaced what was looked at.
    if (::fstat(fd.get(), &node) != 0) {
        return {{}, lastSystemError()};
    }
    if (std::optional<FileError> refusal = refusalOfKind(node)) {
        return {{}, std::move(refusal)};
    }
    return readAllBytes(fd.get(), static_cast<std::size_t>(std::max<off_t>(node.st_size, 0)));
}

FileBytes readAllBytes(int fd, std::size_t expectedSize)
{
    // Room for the file as it stands and a byte more, which a read finds empty at its end. A file
    // that grows meanwhile, or reports no size, gets more room as reads fill it, up to one byte
    // past the limit, which tells a file too large.
    constexpr std::size_t kRoomLimit = kMaxLevelFileBytes + 1;
    std::string content(std::min(expectedSize, kMaxLevelFileBytes) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == content.size()) {
            if (content.size() == kRoomLimit) {
                break;
            }
            content.resize(std::min(content.size() * 2, kRoomLimit));
        }
        const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {{}, lastSystemError()};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kMaxLevelFileBytes) {
        return {{}, FileError{std::string(kFileTooLargeReason)}};
    }
    content.resize(filled);
    return {std::move(content), std::nullopt};
}

} // namespace grhw
