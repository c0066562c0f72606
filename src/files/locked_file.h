#pragma once

// The editor's own files beside others' (temporary save files, save backups, recovery locks):
// each has a name of its own that no other file has, and is locked for as long as its maker
// uses it, so that a look into the folder tells the files a dead editor left from those in use.

#include "files/file_error.h"
#include "files/posix_file.h"

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace grhw {

// The names of one kind of the editor's files: `prefix`, `letters` random letters or digits,
// `suffix`.
struct FileNamePattern
{
    std::string_view prefix;
    std::size_t letters = 0;
    std::string_view suffix;

    bool matches(std::string_view name) const
    {
        return name.size() == prefix.size() + letters + suffix.size() && name.starts_with(prefix) &&
               name.ends_with(suffix);
    }
};

struct LockedFile
{
    FileDescriptor fd; // open for reading and writing, its lock held
    std::string path;
};

// A new, empty file in `folder` with a name of `pattern`, made with `mode` (less the umask) and
// locked (tryLockFile) before anything is written in it. A name another file has, and a file
// whose lock another editor's clean-up took between its making and its lock (that one removes
// it), are each only another try; after a hundred the reason is EEXIST.
[[nodiscard]] std::variant<LockedFile, FileError>
createLockedFile(const std::string &folder, const FileNamePattern &pattern, mode_t mode = 0600);

// Removes the files of `pattern` in `folder` whose lock no living maker holds: what dead editors
// left. Best effort: a folder that cannot be listed keeps them.
void removeUnheldFiles(const std::string &folder, const FileNamePattern &pattern);

// Whether `path` still names the open file `fd`: a file removed, or replaced by another, is not.
bool namesOpenFile(const std::string &path, int fd);

} // namespace grhw
