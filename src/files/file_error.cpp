/*
 * Builds a FileError from an errno value and systemReason()'s wording.
 */
#include "files/file_error.h"

#include "files/system_reason.h"

#include <cerrno>

namespace grhw {

FileError systemError(int number)
{
    return FileError{systemReason(number), number};
}

// Call it right after the failure, before another call changes errno.
FileError lastSystemError()
{
    return systemError(errno);
}

} // namespace grhw
