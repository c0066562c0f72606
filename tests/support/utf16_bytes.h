#pragma once

#include "files/text_encoding.h"

#include <string>

namespace grhw::testing {

// The text as a Windows editor saves it as "Unicode": a byte-order mark, then UTF-16 units.
inline std::string utf16Bytes(const std::u16string &text, Utf16ByteOrder order)
{
    const bool little = order == Utf16ByteOrder::LittleEndian;
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// ASCII bytes as UTF-16 with its byte-order mark.
inline std::string asUtf16(const std::string &ascii, Utf16ByteOrder order)
{
    return utf16Bytes(std::u16string(ascii.begin(), ascii.end()), order);
}

} // namespace grhw::testing
