#pragma once

// Paths and level texts come from anyone: printed raw, a control sequence in a file name or a
// Rank text would retitle or clear the reader's terminal, or forge a line of the report, a
// bidirectional control would show the line's characters in another order, and a zero-width
// character would not show at all. Every report, message and list prints them through these,
// and the warning about such characters names the very ones these escape.

#include <string>
#include <string_view>
#include <vector>

namespace grhw {

// Whether a character does not show as itself in a text box or on a terminal: C0 controls, DEL,
// C1 controls, bidirectional controls, zero-width and other invisible format characters, and
// the byte-order mark.
bool isInvisibleCharacter(char32_t code);

// The invisible characters of UTF-8 `text`, by code point, each once, in the order they first
// appear. Bytes that are no part of a UTF-8 character are none of them.
std::vector<char32_t> invisibleCharacters(std::string_view text);

// The text with each C0 control and DEL as "\x1B", each other invisible character as "\u202E",
// and each byte that is no part of a UTF-8 character as "\xNN"; everything else as it is.
std::string printable(std::string_view text);

// The text as a JSON string, quotes included: the same characters escaped (as JSON escapes,
// "\u001B", so a parser gets them back), a byte that is no part of a UTF-8 character as the
// six characters "\xNN".
std::string jsonString(std::string_view text);

} // namespace grhw
