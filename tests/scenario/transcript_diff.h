#pragma once

// Comparing a transcript with the expected lines of a script.

#include <string>
#include <string_view>
#include <vector>

namespace grhw::scenario {

// "{*}" in the expected line matches any run of characters of the actual line, none included;
// everything else matches only itself.
bool lineMatches(std::string_view expected, std::string_view actual);

bool transcriptMatches(const std::vector<std::string> &expected,
                       const std::vector<std::string> &actual);

// A unified diff of the expected lines against the actual ones, three lines of context, lines
// paired by the longest common subsequence under lineMatches. Empty when they match.
std::string unifiedDiff(const std::vector<std::string> &expected,
                        const std::vector<std::string> &actual);

} // namespace grhw::scenario
