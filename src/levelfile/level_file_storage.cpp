#include "level_file_storage.h"

#include "system_reason.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

FileError systemError(int number)
{
    return FileError{systemReason(number)};
}

FileError lastSystemError()
{
    return systemError(errno);
}

// A folder is named as the system names it; anything else that is not a regular file (a pipe, a
// socket, a device) is refused before it is opened for writing, since none of them keeps a level.
std::optional<FileError> refusalOfKind(const struct stat &node)
{
    if (S_ISDIR(node.st_mode)) {
        return systemError(EISDIR);
    }
    if (!S_ISREG(node.st_mode)) {
        return FileError{kNotARegularFile};
    }
    return std::nullopt;
}

// Closes a file descriptor when it goes out of scope, unless the caller has closed it and
// checked the result.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    // A failed close can be the first report of a failed write (on NFS, for one).
    std::optional<FileError> close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            return lastSystemError(); // the descriptor is gone even so: no retry
        }
        return std::nullopt;
    }

private:
    int fd_;
};

std::optional<FileError> writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastSystemError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

std::optional<FileError> syncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return lastSystemError();
        }
    }
    return std::nullopt;
}

// Makes a renamed file's new name survive a power cut.
std::optional<FileError> syncFolder(const fs::path &folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    if (const std::optional<FileError> error = syncFile(fd.get())) {
        // Some file systems cannot sync a folder at all; their renames are as safe as they get.
        if (error->reason != systemError(EINVAL).reason) {
            return error;
        }
    }
    return fd.close();
}

fs::path folderOf(const fs::path &path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Where a save to `path` writes: the path itself, or the file at the end of its symbolic links,
// which stay links. `node` is that file's status, or empty where nothing exists yet.
struct SaveTarget
{
    fs::path path;
    std::optional<struct stat> node;
};

std::variant<SaveTarget, FileError> resolveSaveTarget(const fs::path &path)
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
        current = linked.is_absolute() ? linked : folderOf(current) / linked;
    }
    return systemError(ELOOP);
}

// A new, empty file beside `target` with a name of its own, or -1 with errno set.
int createTemporaryFile(const fs::path &target, mode_t mode, fs::path &name)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kSuffixLetters = 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The kernel's random bytes, one call a name; a name taken is only another attempt.
        std::array<unsigned char, kSuffixLetters> random{};
        ::arc4random_buf(random.data(), random.size());
        std::string suffix = ".";
        for (const unsigned char byte : random) {
            suffix += kLetters[byte % (sizeof kLetters - 1)];
        }
        name = target;
        name += suffix;
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes `bytes` to the open temporary file `name` and renames it over `target`; on any failure
// the temporary file is removed and `target` is untouched.
std::optional<FileError> commitTemporaryFile(FileDescriptor &fd, const fs::path &name,
                                             const fs::path &target, std::string_view bytes)
{
    std::optional<FileError> error = writeAll(fd.get(), bytes);
    if (!error) {
        error = syncFile(fd.get());
    }
    if (!error) {
        error = fd.close();
    }
    if (!error && ::rename(name.c_str(), target.c_str()) != 0) {
        error = lastSystemError();
    }
    if (error) {
        ::unlink(name.c_str());
        return error;
    }
    return syncFolder(folderOf(target));
}

std::optional<FileError> saveNewFile(const fs::path &target, std::string_view bytes)
{
    fs::path name;
    // The mode a new file gets from the user's umask and the folder's default ACL.
    FileDescriptor fd(createTemporaryFile(target, 0666, name));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    return commitTemporaryFile(fd, name, target, bytes);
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

// Gives the temporary file the old file's owner, group, mode and extended attributes; false
// where the saving user may not, and a file renamed over the old one would change what it is.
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
        !copyExtendedAttributes(old, temporary) ||
        // After the ACL, which sets the group bits, and after the owner, which clears set-ID bits.
        ::fchmod(temporary, oldNode.st_mode & 07777) != 0) {
        return false;
    }
    struct stat node
    {
    };
    return ::fstat(temporary, &node) == 0 && node.st_uid == oldNode.st_uid &&
           node.st_gid == oldNode.st_gid && node.st_mode == oldNode.st_mode;
}

// Overwrites the old file through `fd`. The new size is reserved first, so a full disk or a
// size limit refuses the save before a byte of the old level changes.
std::optional<FileError> writeInPlace(FileDescriptor &fd, std::string_view bytes)
{
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0) {
        if (const int number = ::posix_fallocate(fd.get(), 0, size); number != 0) {
            return systemError(number);
        }
    }
    std::optional<FileError> error = writeAll(fd.get(), bytes);
    if (!error && ::ftruncate(fd.get(), size) != 0) {
        error = lastSystemError();
    }
    if (!error) {
        error = syncFile(fd.get());
    }
    if (!error) {
        error = fd.close();
    }
    return error;
}

// The old file, open for writing, or -1 with errno set. Reading too where the mode allows, which
// posix_fallocate needs where it has to reserve the space by hand.
int openToChange(const fs::path &target)
{
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.c_str(), flags | O_RDWR);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    return ::open(target.c_str(), flags | O_WRONLY);
}

std::optional<FileError> replaceFile(const fs::path &target, const struct stat &expected,
                                     std::string_view bytes)
{
    // Opening for writing checks that the user may change the file, as writing in place will.
    FileDescriptor old(openToChange(target));
    if (!old.isOpen()) {
        return lastSystemError();
    }
    struct stat node
    {
    };
    if (::fstat(old.get(), &node) != 0) {
        return lastSystemError();
    }
    if (const std::optional<FileError> refusal = refusalOfKind(node)) {
        return refusal;
    }
    if (node.st_dev != expected.st_dev || node.st_ino != expected.st_ino) {
        return systemError(EAGAIN); // replaced by another program while being looked at
    }

    // A second name would keep the old level after a rename.
    if (node.st_nlink == 1) {
        fs::path name;
        FileDescriptor temporary(createTemporaryFile(target, 0600, name));
        if (temporary.isOpen()) {
            if (takeOverIdentity(old.get(), node, temporary.get())) {
                // Closed before the rename: an old file still open when it loses its name stays
                // on disk, as an orphan the file system records, until it is closed.
                if (std::optional<FileError> error = old.close()) {
                    ::unlink(name.c_str());
                    return error;
                }
                return commitTemporaryFile(temporary, name, target, bytes);
            }
            ::unlink(name.c_str());
        }
        // The folder takes no new file, or the new file cannot be what the old one is.
    }
    return writeInPlace(old, bytes);
}

// A write past the process's file size limit raises SIGXFSZ, which ends a program that neither
// ignores nor handles it, unsaved level and all; such a save is refused before it starts. Where
// the signal is ignored or handled, the write itself fails with EFBIG and the save with it.
std::optional<FileError> checkFileSizeLimit(std::size_t size)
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
    if (!target.node) {
        return saveNewFile(target.path, bytes);
    }
    return replaceFile(target.path, *target.node, bytes);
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
    // Room for the file as it stands and a byte more, which a read finds empty at its end. A file
    // that grows meanwhile, or reports no size, gets more room as reads fill it, up to one byte
    // past the limit, which tells a file too large.
    constexpr std::size_t kRoomLimit = kMaxLevelFileBytes + 1;
    const auto size = static_cast<std::size_t>(std::max<off_t>(node.st_size, 0));
    std::string content(std::min(size, kMaxLevelFileBytes) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == content.size()) {
            if (content.size() == kRoomLimit) {
                break;
            }
            content.resize(std::min(content.size() * 2, kRoomLimit));
        }
        const ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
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
        return {{}, FileError{"it is larger than 1 MiB, far more than any level file holds"}};
    }
    content.resize(filled);
    return {std::move(content), std::nullopt};
}

} // namespace grhw
