#pragma once

// A scenario script split into its commands and its expected transcript.

#include <string>
#include <string_view>
#include <vector>

namespace grhw::scenario {

struct CommandLine
{
    int number; // line in the script, from 1
    std::string text;
};

struct Script
{
    std::vector<CommandLine> commands;
    std::vector<std::string> expected; // the "> " lines without their prefix
};

// Empty lines and lines starting with "#" are skipped. A CR before a line's LF belongs to the
// line end, not to the line.
Script parseScript(std::string_view content);

// The transcript as --print shows it: each line prefixed with "> ".
std::string printedTranscript(const std::vector<std::string> &lines);

} // namespace grhw::scenario
