#pragma once

// The few steps every careful write of a file is made of, on POSIX file descriptors, each with
// the system's reason when it fails.

#include "files/file_error.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace grhw {

// Closes a file descriptor when it goes out of scope, unless the caller has closed it and
// checked the result.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.release()) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release();

    // A failed close can be the first report of a failed write (on NFS, for one).
    [[nodiscard]] std::optional<FileError> close();

private:
    int fd_;
};

[[nodiscard]] std::optional<FileError> writeAll(int fd, std::string_view bytes);
// Writes `bytes` at the start of `fd`, wherever its offset stands.
[[nodiscard]] std::optional<FileError> writeAllAt(int fd, std::string_view bytes, off_t offset);
// Everything `fd` holds from its start, into `bytes`.
[[nodiscard]] std::optional<FileError> readWhole(int fd, std::string &bytes);
[[nodiscard]] std::optional<FileError> syncFile(int fd);

// Makes a new or removed name in `folder` survive a power cut. Some file systems cannot sync a
// folder at all; their renames are as safe as they get, and that counts as done.
[[nodiscard]] std::optional<FileError> syncFolder(const std::string &folder);

// Takes the lock that tells the editor's files in use from those a dead editor left: an open
// file description lock (flock), freed by the system when its holder dies. False where another
// holds it (or the file system keeps no locks).
bool tryLockFile(int fd);

// `count` letters and digits from the kernel's random bytes, for names no other file has.
std::string randomLetters(std::size_t count);

} // namespace grhw
