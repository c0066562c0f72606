#include "files/locked_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace grhw {

std::variant<LockedFile, FileError> createLockedFile(const std::string &folder,
                                                     const FileNamePattern &pattern, mode_t mode)
{
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string path = (std::filesystem::path(folder) /
                            (std::string(pattern.prefix) + randomLetters(pattern.letters) +
                             std::string(pattern.suffix)))
                               .string();
        FileDescriptor fd(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd.isOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return lastSystemError();
        }
        if (!tryLockFile(fd.get())) {
            if (errno == EWOULDBLOCK) {
                continue; // a clean-up that took the new file for a dead editor's removes it
            }
            // No lock can be had here (a file system that keeps none): no file of the editor's
            // could tell its being in use.
            const FileError error = lastSystemError();
            ::unlink(path.c_str());
            return error;
        }
        // A clean-up may have locked, removed and let go of it before the lock was taken.
        if (namesOpenFile(path, fd.get())) {
            return LockedFile{std::move(fd), std::move(path)};
        }
    }
    return systemError(EEXIST);
}

bool namesOpenFile(const std::string &path, int fd)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void removeUnheldFiles(const std::string &folder, const FileNamePattern &pattern)
{
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent *item = ::readdir(listing)) {
        if (!pattern.matches(item->d_name)) {
            continue;
        }
        const std::string path = (std::filesystem::path(folder) / item->d_name).string();
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened
        {
        };
        if (fd.isOpen() && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            tryLockFile(fd.get()) && namesOpenFile(path, fd.get())) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(listing);
}

} // namespace grhw
