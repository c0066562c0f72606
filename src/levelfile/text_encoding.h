#pragma once

// The model holds every text as UTF-8. Level files written by the editor are UTF-8 as well;
// files from elsewhere may be in an 8-bit code page, which is taken as Latin-1.

#include <string>
#include <string_view>

namespace grhw {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing cut off).
bool isUtf8(std::string_view bytes);

// Each byte as the Latin-1 character of that code, written as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

} // namespace grhw
