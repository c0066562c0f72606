/*
 * Turns one stat() call into a FileIdentity.
 */
#include "files/file_identity.h"

#include <sys/stat.h>

namespace grhw {

std::optional<FileIdentity> fileIdentityOf(const std::string &path)
{
    struct stat node
    {
    };
    if (::stat(path.c_str(), &node) != 0) {
        return std::nullopt;
    }
    // Writing to a file in place keeps its device and inode, so the size and times have to tell
    // that change.
    return FileIdentity{node.st_dev, node.st_ino, static_cast<std::int64_t>(node.st_size),
                        static_cast<std::int64_t>(node.st_mtim.tv_sec),
                        static_cast<std::int64_t>(node.st_mtim.tv_nsec)};
}

} // namespace grhw
