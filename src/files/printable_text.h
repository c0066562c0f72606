#pragma once

// Paths and level texts come from anyone: printed raw, a control sequence in a file name or a
// Rank text would retitle or clear the reader's terminal, or forge a line of the report, and a
// bidirectional control would show the line's characters in another order. Every report and
// message prints them through these.

#include <string>
#include <string_view>

namespace grhw {

// The text with each C0 control and DEL as "\x1B", each C1 control and bidirectional control
// (U+202A to U+202E, U+2066 to U+2069) as "\u202E", and each byte that is no part of a UTF-8
// character as "\xNN"; everything else as it is.
std::string printable(std::string_view text);

// The text as a JSON string, quotes included: the same characters escaped (as JSON escapes,
// "\u001B", so a parser gets them back), a byte that is no part of a UTF-8 character as the
// six characters "\xNN".
std::string jsonString(std::string_view text);

} // namespace grhw
