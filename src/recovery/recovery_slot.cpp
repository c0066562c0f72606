/*
 * Keeps a level's unsaved work in a file that a later run can find, with a lock file of the same
 * name to tell whose it is. A slot starts fresh in create or takes over a file that
 * findRecoveryFiles listed. Its open descriptor holds the lock, so finding, taking over and
 * discarding all try that lock first. A lock file is unlinked only while its lock is held and no
 * recovery file stands beside it.
 */
#include "recovery/recovery_slot.h"

#include "files/absolute_path.h"
#include "files/locked_file.h"
#include "files/recovery_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

namespace grhw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNamePrefix = "level-";
constexpr std::size_t kNameLetters = 12;
constexpr std::string_view kFileExtension = ".recovery";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kNewFileExtension = ".recovery-new"; // written, then renamed

std::string pathIn(const std::string &folder, const std::string &name, std::string_view extension)
{
    return (fs::path(folder) / (name + std::string(extension))).string();
}

bool exists(const std::string &path)
{
    struct stat node
    {
    };
    return ::lstat(path.c_str(), &node) == 0;
}

// The lock file of a recovery file, opened and locked; not open where another editor holds it.
// With `create`, a missing lock file is made (to take the recovery file over); without, a
// missing one counts as a lock nobody holds, and the descriptor stays closed.
struct LockAttempt
{
    FileDescriptor fd;
    bool heldByAnother = false;
};

// Neither an open fd nor heldByAnother means that the open failed. takeOverRecoveryFile then reads
// the reason from errno, so a call added after the open must not change it.
LockAttempt lockRecoveryFile(const std::string &lockPath, bool create)
{
    LockAttempt attempt;
    const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    attempt.fd = FileDescriptor(::open(lockPath.c_str(), flags, 0600));
    if (attempt.fd.isOpen() && !tryLockFile(attempt.fd.get())) {
        attempt.fd = FileDescriptor();
        attempt.heldByAnother = true;
    }
    return attempt;
}

[[nodiscard]] std::variant<RecoveredLevel, FileError> readRecoveryFile(const std::string &path)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the name belongs to a pipe, and
    // O_NOFOLLOW makes it fail on a symbolic link.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    std::string bytes;
    if (std::optional<FileError> error = readWhole(fd.get(), bytes)) {
        return std::move(*error);
    }
    std::variant<RecoveredLevel, RecoveryFileRefusal> read = readRecoveryFileBytes(bytes);
    if (RecoveryFileRefusal *refusal = std::get_if<RecoveryFileRefusal>(&read)) {
        return FileError{std::move(refusal->reason)};
    }
    return std::get<RecoveredLevel>(std::move(read));
}

// The name of a recovery file's path without its folder and extension, or nothing where the
// path is not one.
std::optional<std::string> nameOf(const fs::path &path, std::string_view extension)
{
    const std::string file = path.filename().string();
    if (!FileNamePattern{kNamePrefix, kNameLetters, extension}.matches(file)) {
        return std::nullopt;
    }
    // A 27-character name ending in ".recovery", which is 9 long, gives its first 18 characters:
    // the prefix of 6 and the 12 letters.
    return file.substr(0, file.size() - extension.size());
}

} // namespace

// filePath_ is built from the members folder_ and name_, not from the moved-from parameters, which
// works only while the class declares both before it.
RecoverySlot::RecoverySlot(std::string folder, std::string name, FileDescriptor lock)
    : folder_(std::move(folder)), name_(std::move(name)),
      filePath_(pathIn(folder_, name_, kFileExtension)), lock_(std::move(lock))
{
}

RecoverySlot::~RecoverySlot()
{
    if (lock_.isOpen() && !exists(filePath_)) {
        // Removed while still locked: no other editor is looking at it.
        ::unlink(pathIn(folder_, name_, kNewFileExtension).c_str());
        ::unlink(pathIn(folder_, name_, kLockExtension).c_str());
    }
}

std::variant<RecoverySlot, FileError> RecoverySlot::create(const std::string &folder)
{
    if (std::optional<FileError> error = makeRecoveryFolder(folder)) {
        return std::move(*error);
    }
    // The lock file comes first, locked before another editor's look into the folder could take
    // it for a dead editor's leftover; the recovery file follows at the first write.
    std::variant<LockedFile, FileError> created =
        createLockedFile(folder, FileNamePattern{kNamePrefix, kNameLetters, kLockExtension});
    if (FileError *error = std::get_if<FileError>(&created)) {
        return std::move(*error);
    }
    LockedFile &lock = std::get<LockedFile>(created);
    return RecoverySlot(folder, fs::path(lock.path).stem().string(), std::move(lock.fd));
}

std::optional<FileError> RecoverySlot::write(const RecoveredLevel &level)
{
    const std::string newPath = pathIn(folder_, name_, kNewFileExtension);
    FileDescriptor fd(
        ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    std::optional<FileError> error;
    // The mode given to open counts only when the file is created, so fchmod sets it on a leftover
    // temporary file as well.
    if (::fchmod(fd.get(), 0600) != 0) {
        error = lastSystemError();
    }
    if (!error) {
        error = writeAll(fd.get(), recoveryFileBytes(level));
    }
    // The bytes are synced before the rename; otherwise a power cut could leave the final name on
    // a file whose content never reached the disk.
    if (!error) {
        error = syncFile(fd.get());
    }
    if (!error) {
        error = fd.close();
    }
    if (!error && ::rename(newPath.c_str(), filePath_.c_str()) != 0) {
        error = lastSystemError();
    }
    // A failure up to here leaves the previous recovery file as it was; only the temporary file
    // goes.
    if (error) {
        ::unlink(newPath.c_str());
        return error;
    }
    // The rename is sure to last through a power cut only once the folder is synced. A failure
    // here is returned although the new file is already in place.
    return syncFolder(folder_);
}

std::optional<FileError> RecoverySlot::removeFile()
{
    // A slot that has not written yet has no file, so ENOENT counts as success.
    if (::unlink(filePath_.c_str()) != 0 && errno != ENOENT) {
        return lastSystemError();
    }
    return syncFolder(folder_);
}

std::vector<FoundRecoveryFile> findRecoveryFiles(const std::string &folder)
{
    std::vector<FoundRecoveryFile> found;
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return found;
    }
    while (const dirent *item = ::readdir(listing)) {
        const fs::path path = fs::path(folder) / item->d_name;
        if (const std::optional<std::string> name = nameOf(path, kFileExtension)) {
            // The lock lives to the end of this block, so one obtained here is held while the file
            // is read. Where the lock file is missing, heldByAnother stays false and the recovery
            // file is still read.
            const LockAttempt lock = lockRecoveryFile(pathIn(folder, *name, kLockExtension), false);
            if (lock.heldByAnother) {
                continue;
            }
            std::variant<RecoveredLevel, FileError> level = readRecoveryFile(path.string());
            if (RecoveredLevel *read = std::get_if<RecoveredLevel>(&level)) {
                found.push_back({path.string(), std::move(*read)});
            }
        } else if (const std::optional<std::string> lockName = nameOf(path, kLockExtension)) {
            // The lock of a dead editor that had nothing unsaved.
            const LockAttempt lock = lockRecoveryFile(path.string(), false);
            // An open fd means the lock was obtained. A new slot that has not written yet also has
            // a lock file alone, but its living editor holds it, so it is passed over here.
            if (lock.fd.isOpen() && !exists(pathIn(folder, *lockName, kFileExtension))) {
                ::unlink(pathIn(folder, *lockName, kNewFileExtension).c_str());
                ::unlink(path.c_str());
            }
        }
    }
    ::closedir(listing);
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundRecoveryFile &a, const FoundRecoveryFile &b) {
                         return a.level.writtenAtMs > b.level.writtenAtMs;
                     });
    return found;
}

std::variant<RecoverySlot, FileError> takeOverRecoveryFile(const std::string &filePath)
{
    const std::optional<std::string> name = nameOf(filePath, kFileExtension);
    if (!name) {
        return FileError{"it is not a recovery file"};
    }
    const std::string folder = folderOf(filePath);
    LockAttempt lock = lockRecoveryFile(pathIn(folder, *name, kLockExtension), true);
    if (lock.heldByAnother) {
        return FileError{"another editor has taken it"};
    }
    if (!lock.fd.isOpen()) {
        return lastSystemError();
    }
    // Checked only now, under the lock: between the listing and this call another editor may have
    // taken the file, discarded it and let go of the lock.
    if (!exists(filePath)) {
        return systemError(ENOENT);
    }
    ::unlink(pathIn(folder, *name, kNewFileExtension).c_str()); // a write killed before its rename
    return RecoverySlot(folder, *name, std::move(lock.fd));
}

std::optional<FileError> discardRecoveryFile(const std::string &filePath)
{
    std::variant<RecoverySlot, FileError> slot = takeOverRecoveryFile(filePath);
    if (FileError *error = std::get_if<FileError>(&slot)) {
        return std::move(*error);
    }
    // The return value is made before the slot is destroyed, so the destructor already finds the
    // recovery file gone. Where the removal failed, it finds the file and leaves the lock file.
    return std::get<RecoverySlot>(slot).removeFile(); // the slot's end takes its lock file
}

std::string recoveryQuestion(const RecoveredLevel &level)
{
    // Division drops the milliseconds, which the question does not show: 61999 becomes 61 seconds.
    const std::time_t seconds = static_cast<std::time_t>(level.writtenAtMs / 1000);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char when[64];
    std::strftime(when, sizeof when, "%H:%M on %Y-%m-%d", &local);
    const std::size_t count = level.entries.size();
    return "The editor ended without saving a level changed at " + std::string(when) + " (" +
           level.levelPath.value_or("a new level") + ", " + std::to_string(count) +
           (count == 1 ? " entry" : " entries") + "). Restore it?";
}

} // namespace grhw
