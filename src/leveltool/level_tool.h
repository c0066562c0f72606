#pragma once

// The command line of grhw-level, apart from the process, so tests can run it on streams.

#include <iosfwd>
#include <string>
#include <vector>

namespace grhw {

// Exit statuses: nothing wrong, something wrong (or refused), a usage error.
inline constexpr int kExitClean = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

// Runs `arguments` (without the program name): results to `out`, errors and usage to `err`.
int runLevelTool(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err);

} // namespace grhw
