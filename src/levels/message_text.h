#pragma once

// The pieces the editor's messages and reports are written with, so every sentence quotes a path
// or text, and counts things, the same way.

#include <string>
#include <string_view>

namespace grhw {

// `text` between double quotes, as it stands: "level004.txt".
inline std::string inQuotes(std::string_view text)
{
    // Built by appending: GCC 12 at -O3 takes "\"" + std::string(text) for an overlapping copy.
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

// "1 entry", "3 entries".
inline std::string counted(long long count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace grhw
