#pragma once

#include <string>

namespace grhw {

// The system's reason for the error number `number`, always in English (the C locale's words),
// like every other text the editor shows, whatever the user's locale.
std::string systemReason(int number);

} // namespace grhw
