#pragma once

// What tells one version of a file from another without reading it: the file system's device
// and inode (a file replaced by renaming is another inode), its size and its modification time
// to the nanosecond.

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace grhw {

struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    // Ordered too, so that files can be kept by their identity. clang-tidy 14 takes the
    // comparison with 0 in the defaulted operator for a null pointer.
    auto operator<=>(const FileIdentity &) const = default; // NOLINT(modernize-use-nullptr)
};

// The identity of the file at `path` (its symbolic links followed), or nothing where no file is
// there or it cannot be looked at.
std::optional<FileIdentity> fileIdentityOf(const std::string &path);

} // namespace grhw
