#pragma once

// The model holds every text as UTF-8. Level files written by the editor are UTF-8 as well;
// files from elsewhere may hold bytes of an 8-bit code page, taken as Latin-1, or be UTF-16
// as Windows editors save "Unicode" text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace grhw {

// The UTF-8 byte-order mark, which a file may begin with to say its encoding.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One UTF-8 character: its code point and how many bytes it takes.
struct Utf8Character
{
    char32_t code = 0;
    std::size_t length = 0;
};

// The well-formed UTF-8 character that starts at `position` of the bytes, or nothing when the
// bytes there start none (an overlong form, a surrogate, a sequence cut off, a stray byte).
// Every part of the editor that takes UTF-8 apart does it with this one reading.
std::optional<Utf8Character> utf8CharacterAt(std::string_view bytes, std::size_t position);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing cut off).
bool isUtf8(std::string_view bytes);

// Each well-formed UTF-8 sequence as it is, and each byte that is not part of one as the
// Latin-1 character of that byte, so UTF-8 texts keep their characters in a file where a few
// bytes of a code page stand beside them.
std::string utf8OrLatin1ToUtf8(std::string_view bytes);

enum class Utf16ByteOrder
{
    LittleEndian,
    BigEndian
};

// The byte order that a UTF-16 byte-order mark at the start of the bytes gives, if there is one.
std::optional<Utf16ByteOrder> utf16ByteOrderMark(std::string_view bytes);

inline constexpr std::size_t kUtf16ByteOrderMarkSize = 2;

// UTF-16 text (without its mark) as UTF-8. A unit with no partner and a last odd byte become
// the replacement character U+FFFD, as text editors show them.
std::string utf16ToUtf8(std::string_view bytes, Utf16ByteOrder order);

} // namespace grhw
