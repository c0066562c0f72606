/*
 * Works out from the environment where recovery data belongs, and creates that folder for the user
 * alone. The path is only computed by recoveryFolderPath(); nothing exists on disk until
 * makeRecoveryFolder() is called with it.
 */
#include "files/recovery_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace grhw {
namespace {

namespace fs = std::filesystem;

std::string homeFolder()
{
    // An empty or relative HOME is passed over too, as the first character must be a slash.
    if (const char *home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return home;
    }
    if (const passwd *user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return "/";
}

} // namespace

std::string recoveryFolderPath()
{
    fs::path state;
    if (const char *given = std::getenv("XDG_STATE_HOME"); given != nullptr && *given == '/') {
        state = given;
    } else {
        state = fs::path(homeFolder()) / ".local" / "state";
    }
    return (state / "grhw-editor" / "recovery").string();
}

std::optional<FileError> makeRecoveryFolder(const std::string &folder)
{
    fs::path made;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. EEXIST also comes back for a plain file,
    // which the S_ISDIR test below catches at the last part.
    for (const fs::path &part : fs::path(folder)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return systemError(errno);
        }
    }
    struct stat node
    {
    };
    if (::stat(folder.c_str(), &node) != 0) {
        return systemError(errno);
    }
    if (!S_ISDIR(node.st_mode)) {
        return systemError(ENOTDIR);
    }
    if ((node.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        return systemError(errno);
    }
    return std::nullopt;
}

} // namespace grhw
