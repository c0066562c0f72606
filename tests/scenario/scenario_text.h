#pragma once

// The texts of scenario scripts and transcripts: the escapes a script's TEXT may hold, and the
// quoted forms the transcript writes.

#include <string>
#include <string_view>

namespace grhw::scenario {

// A script's TEXT as bytes: \r \n \t \\ \" are those characters and \xHH is the byte HH; every
// other character, a backslash that starts none of these included, stands for itself.
std::string decodeText(std::string_view text);

// A transcript text in quotes: \ and " escaped, bytes below 0x20 as \xHH, the rest as it is.
std::string quotedText(std::string_view utf8);

// A file's bytes for the `file` line: \r \n \t \\ \" escaped, every other byte below 0x20 or
// above 0x7E as \xHH.
std::string escapedFileContent(std::string_view bytes);

} // namespace grhw::scenario
