#pragma once

// Why a file could not be read, written or made: the system's error number, where the system
// gave one, and the reason in the words users see.

#include <string>

namespace grhw {

struct [[nodiscard]] FileError
{
    std::string reason; // in English, e.g. "No space left on device"
    int number = 0;     // the errno behind it; 0 where the reason is the editor's own
};

// The system's error `number`, its reason in English whatever the locale.
[[nodiscard]] FileError systemError(int number);
[[nodiscard]] FileError lastSystemError(); // from errno

} // namespace grhw
