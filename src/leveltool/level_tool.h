#pragma once

// The command line of grhw-level, apart from the process, so tests can run it on streams.

#include <iosfwd>
#include <string>
#include <vector>

namespace grhw {

// Exit statuses: nothing wrong, something wrong (or refused), a usage error or a PATH that is
// not there.
inline constexpr int kExitClean = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

// Where the tool reads and writes.
struct LevelToolStreams
{
    std::ostream &out;
    std::ostream &err;
    int input;              // the file descriptor "-" reads a level from
    bool outputIsATerminal; // no PNG image goes there
};

// Runs `arguments` (without the program name): results to `out`, errors and usage to `err`.
int runLevelTool(const std::vector<std::string> &arguments, const LevelToolStreams &streams);

} // namespace grhw
