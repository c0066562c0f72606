/*
 * Wraps POSIX descriptor calls so that short transfers are finished and failures come back as a
 * FileError instead of an exception. Writing, reading, syncing and locking start again after
 * EINTR, while a close is tried just once. FileDescriptor owns one number, with -1 standing for
 * none, and hands it on through release(), so a number has a single owner to close it.
 */
#include "files/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace grhw {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // Without this test, assigning an object to itself would close the descriptor and then keep
    // its dead number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::optional<FileError> FileDescriptor::close()
{
    // Released before the close, so the destructor cannot close the same number again after the
    // system has given it to another file. Calling this with nothing open reports EBADF.
    const int fd = release();
    if (::close(fd) != 0) {
        return lastSystemError(); // the descriptor is gone even so: no retry
    }
    return std::nullopt;
}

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

std::optional<FileError> writeAllAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastSystemError();
        }
        // After a short write both the view and the offset move on: if 4 of 10 bytes at offset 0
        // are taken, the next call writes 6 at offset 4.
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return std::nullopt;
}

std::optional<FileError> readWhole(int fd, std::string &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        // Reading by position leaves the descriptor's own offset where it was.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastSystemError();
        }
        if (got == 0) {
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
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

std::optional<FileError> syncFolder(const std::string &folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return lastSystemError();
    }
    if (std::optional<FileError> error = syncFile(fd.get())) {
        // EINVAL goes on to the close below, whose own failure is still reported.
        if (error->number != EINVAL) {
            return error;
        }
    }
    return fd.close();
}

bool tryLockFile(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // On false, errno still holds flock's reason, which createLockedFile reads to tell a held
        // lock from one that cannot be had.
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

std::string randomLetters(std::size_t count)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters(count, '\0');
    std::array<unsigned char, 64> random{};
    for (std::size_t at = 0; at < count; ++at) {
        if (at % random.size() == 0) {
            ::arc4random_buf(random.data(), random.size());
        }
        // The remainder picks one of 62 characters, leaving out the array's closing NUL: a byte of
        // 65 gives index 3, 'd'.
        letters[at] = kLetters[random[at % random.size()] % (sizeof kLetters - 1)];
    }
    return letters;
}

} // namespace grhw
